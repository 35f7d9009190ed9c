# Import libraries that load their DLL on the first call into it instead of
# at process start: every DLL loaded at start costs start-up time (much of
# it under Wine), and data access, sockets, common dialogs, COM, picture
# codecs and alpha blending are needed by some projects only, after their
# first window is up. MinGW's dlltool writes a delay-load import library
# from a module definition; the module definition is made here from the
# toolchain's own import library, so every function it has stays callable.
# The runtime's delay-load helper (libmingwex) resolves a call on its first
# use; the DLLs named are system DLLs present on every supported Windows.
#
# kestrova_delay_imports(<target> <lib>...): <target> links the delay-load
# form of each import library lib<lib>.a.
function(kestrova_delay_imports target)
  set(dir ${CMAKE_BINARY_DIR}/delayload)
  file(MAKE_DIRECTORY ${dir})
  foreach(lib ${ARGN})
    set(out ${dir}/lib${lib}_delay.a)
    if(NOT EXISTS ${out})
      find_file(implib_${lib} lib${lib}.a PATHS ${CMAKE_FIND_ROOT_PATH}/lib NO_DEFAULT_PATH)
      if(NOT implib_${lib})
        message(FATAL_ERROR "import library lib${lib}.a not found")
      endif()
      # The DLL's name as the import library records it (its .idata$7).
      execute_process(COMMAND ${CMAKE_DLLTOOL} --identify ${implib_${lib}}
                      OUTPUT_VARIABLE dll OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
      if(NOT rc EQUAL 0 OR dll STREQUAL "")
        message(FATAL_ERROR "dlltool cannot tell the DLL of lib${lib}.a")
      endif()
      string(REGEX REPLACE "\n.*" "" dll "${dll}")
      execute_process(COMMAND ${CMAKE_NM} -g ${implib_${lib}} OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
      if(NOT rc EQUAL 0)
        message(FATAL_ERROR "nm cannot read lib${lib}.a")
      endif()
      # x86-64: __imp_Name; i686: __imp__Name@N (stdcall, imported by the
      # plain name: --kill-at).
      if(CMAKE_SIZEOF_VOID_P EQUAL 4)
        set(prefix "__imp__")
        set(kill --kill-at)
      else()
        set(prefix "__imp_")
        set(kill)
      endif()
      string(REGEX MATCHALL " I ${prefix}[^\r\n]+" imports "${symbols}")
      list(REMOVE_DUPLICATES imports)
      set(def "LIBRARY ${dll}\nEXPORTS\n")
      foreach(entry ${imports})
        string(REPLACE " I ${prefix}" "" name "${entry}")
        string(APPEND def "${name}\n")
      endforeach()
      file(WRITE ${dir}/${lib}.def "${def}")
      execute_process(COMMAND ${CMAKE_DLLTOOL} ${kill} --dllname ${dll} --def ${dir}/${lib}.def
                              --output-delaylib ${out}
                      WORKING_DIRECTORY ${dir} RESULT_VARIABLE rc ERROR_VARIABLE err)
      if(NOT rc EQUAL 0)
        message(FATAL_ERROR "dlltool could not write ${out}: ${err}")
      endif()
    endif()
    target_link_libraries(${target} PUBLIC ${out})
  endforeach()
endfunction()
