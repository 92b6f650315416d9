# Drawing speed of the BMP and PCX codecs, beside row copies and, when libavcodec is there,
# ffmpeg's BMP and PCX decoders.
pkg_check_modules(STILL_BENCH_AVCODEC QUIET IMPORTED_TARGET libavcodec libavutil)
set(still_bench_libs velmora_flc)
if(STILL_BENCH_AVCODEC_FOUND)
    list(APPEND still_bench_libs PkgConfig::STILL_BENCH_AVCODEC)
endif()
velmora_add_benchmark(velmora_still_bench SOURCES still_bench.cpp LIBS ${still_bench_libs})
if(STILL_BENCH_AVCODEC_FOUND)
    target_compile_definitions(velmora_still_bench PRIVATE VELMORA_HAVE_LIBAVCODEC=1)
endif()
