# The pictures every Pictures test reads, generated afresh once per suite run:
# cmake -DGENERATOR=<pipsaw-assetgen> -DOUT=<folder> -P MakePictures.cmake
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT}/pictures)
execute_process(COMMAND ${GENERATOR} --pictures ${OUT}/pictures --contact-sheet ${OUT}/sheet.png
                RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "pipsaw-assetgen --pictures failed: ${code}")
endif()
