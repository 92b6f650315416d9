# The FLIC decoding benchmark, with ffmpeg's FLIC decoder beside it when libavcodec is there.
velmora_add_libavcodec_benchmark(velmora_flic_bench SOURCES flic_bench.cpp LIBS velmora_flc)
