# Sails a voyage script in a fresh headless process with a fresh save folder; fails unless every
# check of the script passed.  PORTOLAN: the game executable, SCRIPT: the voyage, SCRATCH: a folder.
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH})
execute_process(COMMAND ${PORTOLAN} --headless --start Game --data-dir ${SCRATCH} --script ${SCRIPT}
                OUTPUT_VARIABLE text ERROR_VARIABLE err RESULT_VARIABLE rc)
string(REGEX MATCHALL "voyage t=[^\n]* check [^\n]*" checks "${text}")
list(JOIN checks "\n" joined)
message("${joined}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "The voyage ended with ${rc}:\n${text}\n${err}")
endif()
