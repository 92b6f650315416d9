# Writes the build-made resource of the kernel tests: "0123456789" 40000 times (400000 bytes).
string(REPEAT "0123456789" 40000 text)
file(WRITE "${OUT}" "${text}")
