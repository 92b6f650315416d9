# The AVI decoding benchmark, with ffmpeg's run-length decoder beside it when libavcodec is
# there.
velmora_add_libavcodec_benchmark(velmora_avi_bench SOURCES avi_bench.cpp)
