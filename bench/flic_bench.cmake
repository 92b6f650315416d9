# The FLIC decoding benchmark, with ffmpeg's FLIC decoder beside it when libavcodec is there.
velmora_add_libavcodec_benchmark(velmora_flic_bench SOURCES flic_bench.cpp
                                 LIBS velmora_flc velmora_saver_art)
# The savers' own animations, as the build's generator draws them.
target_compile_definitions(velmora_flic_bench PRIVATE VELMORA_ART_V="${VELMORA_ART_V_DIR}")
add_dependencies(velmora_flic_bench velmora_art_v)
