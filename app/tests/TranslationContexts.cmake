# A check run by ctest: lupdate places every user-visible text of the app in a context, so that
# each one reaches the translation files. Reads the app's sources only; writes a scratch .ts file.
#
# cmake -DLUPDATE=<lupdate> -DSOURCE_DIR=<app folder> -DSOURCES=<list file> -DOUT=<scratch .ts>
#       -P TranslationContexts.cmake
file(REMOVE ${OUT})
execute_process(
  COMMAND ${LUPDATE} -I ${SOURCE_DIR} -locations none -no-obsolete @${SOURCES} -ts ${OUT}
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "lupdate failed (${status}):\n${out}${err}")
endif()
# lupdate reports every text it cannot place as "<file>:<line>: <why>" (a tr() outside a class
# that declares its translation context, a class without Q_OBJECT or Q_DECLARE_TR_FUNCTIONS).
string(REGEX MATCHALL "[^\n]*:[0-9]+: [^\n]*" problems "${out}\n${err}")
if(problems)
  list(JOIN problems "\n  " listed)
  message(FATAL_ERROR "texts that do not reach the translation files:\n  ${listed}\n"
                      "Give each one a context: tr() in a Q_OBJECT class or one with "
                      "Q_DECLARE_TR_FUNCTIONS, or QCoreApplication::translate(\"Context\", ...).")
endif()
message(STATUS "every text has a context")
