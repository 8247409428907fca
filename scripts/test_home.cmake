# The home folder the tests run with. Before them it is made empty:
#   cmake -DHOME_DIR=<folder> -DACTION=prepare -P test_home.cmake
# after them it must still be empty, as the kit keeps nothing in a user's home, and neither
# does Qt under it:
#   cmake -DHOME_DIR=<folder> -DACTION=check -P test_home.cmake
cmake_minimum_required(VERSION 3.25)

if(ACTION STREQUAL "prepare")
    file(REMOVE_RECURSE "${HOME_DIR}")
    file(MAKE_DIRECTORY "${HOME_DIR}")
elseif(ACTION STREQUAL "check")
    if(NOT IS_DIRECTORY "${HOME_DIR}")
        message(FATAL_ERROR "The tests' home folder ${HOME_DIR} is gone")
    endif()
    file(GLOB_RECURSE left LIST_DIRECTORIES true RELATIVE "${HOME_DIR}" "${HOME_DIR}/*")
    if(left)
        list(JOIN left "\n  " listing)
        message(FATAL_ERROR "Written into the tests' home folder ${HOME_DIR}:\n  ${listing}")
    endif()
    message(STATUS "The tests' home folder is empty")
else()
    message(FATAL_ERROR "ACTION must be prepare or check")
endif()
