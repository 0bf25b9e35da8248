# The shared library exports the flat functions and the host's classes, and
# nothing else.
add_test(NAME exported_symbols
         COMMAND ${PROJECT_SOURCE_DIR}/scripts/check-exports $<TARGET_FILE:TarnClient>
                 ${PROJECT_SOURCE_DIR}/src/api/exported-symbols.txt)
