# Writes the app's desktop entry from Pivra.desktop.in: `exec` is the app's path, quoted and
# escaped as desktop entries require (the quoting rule for ", `, $ and \, then the string rule that
# doubles every backslash, and % doubled so no field code is read in it); `icon` is an icon name or
# a path. Used at configure time (the build tree's entry) and by `cmake --install`.
function(pivra_write_desktop_entry template out exec icon)
  string(REPLACE "\\" "\\\\" exec "${exec}")
  foreach(special "\"" "`" "$")
    string(REPLACE "${special}" "\\${special}" exec "${exec}")
  endforeach()
  string(REPLACE "\\" "\\\\" exec "${exec}")
  string(REPLACE "%" "%%" exec "${exec}")
  set(PIVRA_DESKTOP_EXEC "${exec}")
  set(PIVRA_DESKTOP_ICON "${icon}")
  configure_file(${template} ${out} @ONLY)
endfunction()
