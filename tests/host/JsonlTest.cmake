# Writes the default session's trace as JSON Lines and has a real JSON parser read
# every line of it (JsonlTraceCheck).
#   -DHOST=pellview-host  -DLIBRARY  -DCHECK=the checking program  -DWORK_DIR
file(MAKE_DIRECTORY ${WORK_DIR})
set(trace ${WORK_DIR}/default-session.jsonl)
execute_process(COMMAND ${HOST} --library ${LIBRARY} --format jsonl --output ${trace}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "pellview-host --format jsonl: exit status ${status}\n${out}${err}")
endif()
execute_process(COMMAND ${CHECK} ${trace} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the JSON Lines trace is wrong (${status}):\n${out}${err}")
endif()
message(STATUS "${out}")
