# Runs the generator into a scratch folder and compares its output with the committed content, so a
# change to the generator (or to the map code it shares) cannot go in without regenerating the world.
#   cmake -DTOOL=<portolan-worldgen> -DSOURCE=<geojson> -DCONTENT=<content/world> -DSCRATCH=<dir> -P check_content.cmake
file(REMOVE_RECURSE "${SCRATCH}")
execute_process(COMMAND "${TOOL}" --source "${SOURCE}" --out "${SCRATCH}" RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "portolan-worldgen failed (${result})")
endif()
foreach(name heightmap.bin coast.bin ports.txt map.png)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${SCRATCH}/${name}" "${CONTENT}/${name}" RESULT_VARIABLE different)
  if(different)
    message(FATAL_ERROR "content/world/${name} is out of date: run the worldgen target and commit the result")
  endif()
endforeach()
