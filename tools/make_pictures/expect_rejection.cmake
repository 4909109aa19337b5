# Runs make_pictures on faulty art and passes when it exits with an error
# whose message names the file and line:
#   cmake -DTOOL=<make_pictures> -DARGS=<arguments, separated by |>
#         -DEXPECTED=<regex> -P expect_rejection.cmake
string(REPLACE "|" ";" ARGS "${ARGS}")
execute_process(COMMAND ${TOOL} ${ARGS} RESULT_VARIABLE status ERROR_VARIABLE message)
if(status EQUAL 0)
  message(FATAL_ERROR "make_pictures accepted the faulty art")
endif()
if(NOT message MATCHES "${EXPECTED}")
  message(FATAL_ERROR "make_pictures said:\n${message}\nexpected a message matching: ${EXPECTED}")
endif()
