# Checks one settings description with xmllint --noout; exit code 77 (skipped) without xmllint.
if(NOT XMLLINT)
    message("xmllint is not installed (scripts/setup.sh installs libxml2-utils): skipped")
    cmake_language(EXIT 77)
endif()
execute_process(COMMAND "${XMLLINT}" --noout "${XML}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "xmllint refuses ${XML}")
endif()
