# The key decoder's fuzzer; included from fuzz/CMakeLists.txt after its helper functions:
#   include(${CMAKE_CURRENT_SOURCE_DIR}/key_decoder_fuzz.cmake)
# Runs on its seed corpus in corpus/key_decoder/.
zcfg_fuzz_library(textkit cp437_fuzz)
zcfg_fuzz_library(textkit_terminal textkit_fuzz)
zcfg_fuzzer(key_decoder_fuzz textkit_terminal_fuzz)
