# vantrel_embed_file(<target> <input file> <symbol>)
#
# Compiles the bytes of <input file> into <target> as
#   extern const unsigned char <symbol>[]; extern const std::size_t <symbol>_size;
# through a generated C++ source (no linker tricks, works with every toolchain).
function(vantrel_embed_file target input symbol)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${symbol}.cpp)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT=${out} -DSYMBOL=${symbol}
            -P ${PROJECT_SOURCE_DIR}/cmake/EmbedFileRun.cmake
    DEPENDS ${input} ${PROJECT_SOURCE_DIR}/cmake/EmbedFileRun.cmake
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
endfunction()
