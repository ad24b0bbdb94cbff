# Packs maps for the page to fetch after its first frame (cmake -DOUT=DIR/NAME -DROOT=DIR
# -DFILES=a;b -P): NAME.data holds the files one after the other, NAME.json says where each
# lies ({"files":[{"name":"/assets/maps/earth.jpg","start":0,"end":123}],"bytes":123}), and the
# loader (web/loader.js) puts them into the file system as they arrive.
set(entries "")
set(at 0)
foreach(f ${FILES})
  file(SIZE "${f}" size)
  file(RELATIVE_PATH rel "${ROOT}" "${f}")
  math(EXPR end "${at} + ${size}")
  list(APPEND entries "{\"name\":\"/assets/maps/${rel}\",\"start\":${at},\"end\":${end}}")
  set(at ${end})
endforeach()
list(JOIN entries ",\n" listing)
execute_process(COMMAND ${CMAKE_COMMAND} -E cat ${FILES} OUTPUT_FILE "${OUT}.data"
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${OUT}.data: cannot be written")
endif()
file(WRITE "${OUT}.json" "{\"files\":[\n${listing}\n],\"bytes\":${at}}\n")
