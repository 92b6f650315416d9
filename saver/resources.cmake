# The resources every edition carries: its four animations and two icons drawn by the art
# generator (each edition's own art, in art_dir), its strings and its version block. Read by
# velmora_add_saver in saver/CMakeLists.txt, which sets art_dir and version_file (the version
# block made from saver/version_block.txt.in); the editions differ only in those files and in
# the dialog resources their folders add.
set(edition_resources
    RESOURCE flic 116 "${art_dir}/flic_116.flc"
    RESOURCE flic 118 "${art_dir}/flic_118.flc"
    RESOURCE flic 122 "${art_dir}/flic_122.flc"
    RESOURCE flic 124 "${art_dir}/flic_124.flc"
    RESOURCE RT_GROUP_ICON 100 "${art_dir}/icon_100.ico"
    RESOURCE RT_GROUP_ICON 113 "${art_dir}/icon_113.ico"
    RESOURCE RT_VERSION 1 "${version_file}"
    STRING 1 "Halvane"
    STRING 1008 "Halvane"
    STRING 102 "&About Halvane...")
