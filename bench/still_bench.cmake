# Drawing speed of the BMP and PCX codecs, beside row copies and, when libavcodec is there,
# ffmpeg's BMP and PCX decoders.
velmora_add_libavcodec_benchmark(velmora_still_bench SOURCES still_bench.cpp LIBS velmora_flc)
