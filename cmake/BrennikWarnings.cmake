# Warnings and code-page settings for every target of the project's own.
function(brennik_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -finput-charset=UTF-8
                                           -fexec-charset=CP932)
  # Link the C and C++ run times statically so that a module needs nothing but
  # the system's DLLs beside it.
  target_link_options(${target} PRIVATE -static -static-libgcc -static-libstdc++)
endfunction()
