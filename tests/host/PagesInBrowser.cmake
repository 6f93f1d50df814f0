# The host's pages in a real browser: pellview-host writes the pages of the default
# session, the German session, a failing session, the pseudo-locale, the jump codes, a
# comparison and a validation report; each is checked well-formed and fetching nothing,
# headless Chromium opens it and the DOM it dumps is checked; a screenshot of the default
# session's page is checked to be the window's size and not blank.
#   -DHOST -DLIBRARY -DOTHER (a library that behaves differently) -DCHECK (the page
#   checker) -DCHROMIUM -DSOURCE_DIR -DWORK_DIR
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(sessions ${SOURCE_DIR}/examples/sessions)

function(host_writes expected_status)
  execute_process(COMMAND ${HOST} ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL expected_status)
    message(FATAL_ERROR "pellview-host ${ARGN}: exit status ${status}, not ${expected_status}\n${out}${err}")
  endif()
endfunction()

# Chromium refuses its sandbox to root; anyone else keeps it.
execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
set(browser ${CHROMIUM} --headless --disable-gpu --no-first-run --mute-audio)
if(uid STREQUAL "0")
  list(APPEND browser --no-sandbox)
endif()

function(check)
  execute_process(COMMAND ${CHECK} ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  message(STATUS "${out}")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${out}${err}")
  endif()
endfunction()

# Writes nothing itself: checks PAGE.html as written and the DOM Chromium made of it.
function(check_page page)
  set(file ${WORK_DIR}/${page}.html)
  check(static ${file})
  execute_process(COMMAND ${browser} --user-data-dir=${WORK_DIR}/profile-${page} --dump-dom file://${file}
    RESULT_VARIABLE status OUTPUT_FILE ${WORK_DIR}/${page}.dom ERROR_VARIABLE err TIMEOUT 120)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "chromium --dump-dom ${file}: exit status ${status}\n${err}")
  endif()
  check(dom ${WORK_DIR}/${page}.dom ${ARGN})
endfunction()

# The default session: every step with the panel after it, every payload.
host_writes(0 --library ${LIBRARY} --format html -o ${WORK_DIR}/default.html)
host_writes(0 --library ${LIBRARY} --format jsonl -o ${WORK_DIR}/default.jsonl)
file(READ ${WORK_DIR}/default.jsonl trace)
string(REPLACE ";" "," trace "${trace}")
string(REGEX MATCHALL "\"event\":\"step\"" steps "${trace}")
list(LENGTH steps steps)
string(REGEX MATCHALL "\"event\":\"(in|out)\",[^\n]*\"payload\":\"[^\"]" payloads "${trace}")
list(LENGTH payloads payloads)
if(steps LESS 5 OR payloads LESS 10)
  message(FATAL_ERROR "the default session's trace has ${steps} steps and ${payloads} payloads")
endif()
check_page(default
  text "//h1[@data-session]" "default session"
  count "//section[starts-with(@data-step,'step-')]" ${steps}
  count "//section[starts-with(@data-step,'step-')]//div[@data-panel]" ${steps}
  count "//details[@data-payload]" ${payloads}
  count "//div[@data-expectation='failed']" 0
  least "//div[@data-expectation='met']" 20
  least "//div[@data-log='30']" 3
  count "//section[@data-step='step-3']//div[@data-panel='shown']" 1
  least "//span[@data-opened]" 1)
execute_process(COMMAND ${browser} --user-data-dir=${WORK_DIR}/profile-shot --hide-scrollbars --window-size=1280,900
                        --screenshot=${WORK_DIR}/default.png file://${WORK_DIR}/default.html
  RESULT_VARIABLE status ERROR_VARIABLE err TIMEOUT 120)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "chromium --screenshot: exit status ${status}\n${err}")
endif()
check(png ${WORK_DIR}/default.png 1280 900)

# The German session: the panel shows the German dictionary's texts.
host_writes(0 --library ${LIBRARY} ${sessions}/german.session --format html -o ${WORK_DIR}/german.html)
check_page(german
  text "(//span[@data-text='heading'])[last()]" "Zorvex Pellar entdecken"
  text "(//span[@data-text='searchString'])[last()]" "In Pellar suchen"
  text "(//span[@data-text='learnMore'])[last()]" "MEHR ERFAHREN"
  text "(//span[@data-text='goString'])[last()]" "Los")

# The pseudo-locale: every text of the panel came through localization.
host_writes(0 --library ${LIBRARY} ${sessions}/pseudo-locale.session --format html -o ${WORK_DIR}/pseudo.html)
check_page(pseudo
  least "//span[@data-text]" 7
  count "//span[@data-text][contains(@class,'plain')]" 0
  text "(//span[@data-text='heading'])[last()]" "[Ṁééţ Žöŕṽéẋ Þéĺĺàŕ ········]")

# A failing session: the unmet expectation with what was seen, and the problems first.
host_writes(1 --library ${LIBRARY} ${SOURCE_DIR}/tests/host/fixtures/unmet.session --format html
            -o ${WORK_DIR}/failing.html)
check_page(failing
  least "//div[@data-expectation='failed']//div[@class='seen']" 1
  least "//div[@data-problems]//li" 1
  before "//div[@data-problems]" "//section"
  text "//span[@data-outcome]/@class" "outcome failed")

# The alert and the proxy dialog over the panel, in the steps that put them up.
host_writes(0 --library ${LIBRARY} ${sessions}/jump-codes.session --format html -o ${WORK_DIR}/jump-codes.html)
check_page(jump-codes
  count "//section[@data-step='step-3']//div[@data-dialog='alert']" 1
  count "//section[@data-step='step-4']//div[@data-dialog='proxy']" 1
  count "//section[@data-step='step-5']//div[@data-dialog]" 0)

# Two libraries side by side, the differing steps marked and in them what one run did and
# the other did not.
host_writes(1 --library ${LIBRARY} --compare ${OTHER} --format html -o ${WORK_DIR}/compare.html)
check_page(compare
  least "//section[@data-compare='differs']" 1
  least "//section[@data-compare='differs']//details[@data-diff]" 1
  least "//section[@data-compare]//div[@class='side']//div[@data-panel]" 2
  least "//section[@data-compare='differs']//div[@data-changed]" 1
  count "//section[@data-compare='same']//div[@data-changed]" 0)
# A library compared with itself: nothing marked.
host_writes(0 --library ${LIBRARY} --compare ${LIBRARY} --format html -o ${WORK_DIR}/compare-same.html)
check_page(compare-same
  count "//section[@data-compare='differs']" 0
  count "//div[@data-changed]" 0
  text "//span[@data-outcome]" "the traces are equal")

# validate's page of a library that fails checks: the failures first.
host_writes(1 validate --format html -o ${WORK_DIR}/validate.html ${OTHER})
check_page(validate
  least "//tr[@data-verdict='failed']" 1
  before "//tr[@data-verdict='failed']" "//tr[@data-verdict='passed']"
  least "//div[@data-exchange-detail]" 1)
