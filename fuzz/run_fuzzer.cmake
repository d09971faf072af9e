# Runs a libFuzzer binary for a bounded time over a fresh working corpus plus
# every seed folder that exists (a missing one is skipped, not an error).
#   -DFUZZER=path -DCORPUS=dir -DSEEDS="dir;dir" -DSECONDS=n
file(REMOVE_RECURSE ${CORPUS})
file(MAKE_DIRECTORY ${CORPUS})
set(dirs ${CORPUS})
foreach(seed ${SEEDS})
  if(IS_DIRECTORY ${seed})
    list(APPEND dirs ${seed})
  endif()
endforeach()
execute_process(
  COMMAND ${FUZZER} -max_total_time=${SECONDS} -rss_limit_mb=2048 -max_len=8192 -timeout=10
          -print_final_stats=1 ${dirs}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${FUZZER} failed (${result}); the crashing input is in the working directory")
endif()
