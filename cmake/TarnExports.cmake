# tarn_export_only(<target> <list file>)
# Links a shared library with a version script made from a list of the
# symbols it may export (one per line, as `nm -DC` prints them; `Class::*`
# for every member of a class; `#` starts a comment), so that nothing the
# library merely instantiates or uses inside, such as std:: templates, leaves
# it. A plain identifier is a C symbol; anything else is matched as C++.
function(tarn_export_only target list_file)
  file(STRINGS ${list_file} entries REGEX "^[^#]")
  set(c_symbols "")
  set(cxx_symbols "")
  foreach(entry IN LISTS entries)
    if(entry MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
      string(APPEND c_symbols "    ${entry};\n")
    elseif(entry MATCHES "::\\*$")
      # Unquoted: a glob over the demangled names.
      string(APPEND cxx_symbols "      ${entry};\n")
    else()
      # Quoted: exactly this demangled name.
      string(APPEND cxx_symbols "      \"${entry}\";\n")
    endif()
  endforeach()
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}.map)
  file(CONFIGURE OUTPUT ${script} CONTENT
       "{\n  global:\n${c_symbols}    extern \"C++\" {\n${cxx_symbols}    };\n  local:\n    *;\n};\n"
       @ONLY)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${script})
  target_link_options(${target} PRIVATE "-Wl,--version-script=${script}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${list_file})
endfunction()
