# velmora_add_libavcodec_benchmark(<name> SOURCES <files...> [LIBS <targets...>])
# A benchmark program with ffmpeg's decoders beside the engine's when libavcodec is there
# (VELMORA_HAVE_LIBAVCODEC is then defined); without it the engine's side runs alone.
pkg_check_modules(BENCH_AVCODEC QUIET IMPORTED_TARGET libavcodec libavutil)

function(velmora_add_libavcodec_benchmark name)
    cmake_parse_arguments(P "" "" "SOURCES;LIBS" ${ARGN})
    set(libs ${P_LIBS})
    if(BENCH_AVCODEC_FOUND)
        list(APPEND libs PkgConfig::BENCH_AVCODEC)
    endif()
    velmora_add_benchmark(${name} SOURCES ${P_SOURCES} LIBS ${libs})
    if(BENCH_AVCODEC_FOUND)
        target_compile_definitions(${name} PRIVATE VELMORA_HAVE_LIBAVCODEC=1)
    endif()
endfunction()
