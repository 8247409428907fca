# Fails when a document of the repository names a file or folder of the repository that is not
# there, or has a table row with more or fewer cells than its table's heading, so that the
# documents stay true as the code moves. Run by ctest as docs_paths:
#   cmake -DSOURCE_DIR=<repository> -DDOCUMENTS=README.md,docs/ARCHITECTURE.md -P check_docs.cmake
#
# What counts as a name of the repository:
# - a path in backticks with a folder part whose first folder is one of the repository's own
#   (`core/project/paths.cpp`, `ui/`, `tests/support/unprivileged.*`,
#   `core/map_editor/tile_sheet.{h,cpp}`, or a file's name without its suffix,
#   `ui/project_folder`); paths of an author's project (`src/Etap0.java`, `bmp/qwer.bmp`), of
#   the system (`/usr/bin`) or of a build (`build/<preset>/...`) are not;
# - anywhere in the text, a file name with a suffix of the repository's sources (.cpp, .h, .ui,
#   .cmake, .md, .sh, .json, .txt): with a folder part as above, or alone, which a file of
#   that name anywhere in the repository must bear.
cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR OR NOT DOCUMENTS)
    message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=<repository> -DDOCUMENTS=<file>,<file> -P check_docs.cmake")
endif()
string(REPLACE "," ";" DOCUMENTS "${DOCUMENTS}")

# The repository's own top folders and every file under them, the builds and hidden ones left out.
set(repository_folders "")
set(repository_file_names "")
file(GLOB top_entries RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*")
foreach(entry IN LISTS top_entries)
    if(entry MATCHES "^(build|\\.)" OR NOT IS_DIRECTORY "${SOURCE_DIR}/${entry}")
        if(NOT IS_DIRECTORY "${SOURCE_DIR}/${entry}")
            list(APPEND repository_file_names "${entry}")
        endif()
        continue()
    endif()
    list(APPEND repository_folders "${entry}")
    file(GLOB_RECURSE files "${SOURCE_DIR}/${entry}/*")
    foreach(file IN LISTS files)
        get_filename_component(name "${file}" NAME)
        list(APPEND repository_file_names "${name}")
    endforeach()
endforeach()
list(REMOVE_DUPLICATES repository_file_names)

set(source_suffixes "cpp|h|ui|cmake|md|sh|json|txt")
set(path_characters "A-Za-z0-9_.*{},<>+-")

# The paths a name stands for: braces expanded ({h,cpp}), one pair at a time.
function(expanded_names name out)
    if(NOT name MATCHES "^([^{]*){([^}]*)}(.*)$")
        set(${out} "${name}" PARENT_SCOPE)
        return()
    endif()
    set(head "${CMAKE_MATCH_1}")
    set(tail "${CMAKE_MATCH_3}")
    string(REPLACE "," ";" choices "${CMAKE_MATCH_2}")
    set(names "")
    foreach(choice IN LISTS choices)
        expanded_names("${head}${choice}${tail}" more)
        list(APPEND names ${more})
    endforeach()
    set(${out} "${names}" PARENT_SCOPE)
endfunction()

# Whether a path of the repository is there: a file or folder, the files a pattern matches, or
# the files of a name given without its suffix.
function(repository_path_exists path out)
    set(${out} FALSE PARENT_SCOPE)
    string(REGEX REPLACE "/$" "" path "${path}")
    if(path MATCHES "[*]")
        file(GLOB matches "${SOURCE_DIR}/${path}")
    elseif(EXISTS "${SOURCE_DIR}/${path}")
        set(matches "${path}")
    else()
        file(GLOB matches "${SOURCE_DIR}/${path}.*")
    endif()
    if(matches)
        set(${out} TRUE PARENT_SCOPE)
    endif()
endfunction()

set(faults "")
set(checked 0)

# Checks one name as a document gives it; a fault names the document.
macro(check_name document name)
    expanded_names("${name}" names_meant)
    foreach(meant IN LISTS names_meant)
        if(meant MATCHES "/")
            string(REGEX MATCH "^[^/]+" first_folder "${meant}")
            list(FIND repository_folders "${first_folder}" known)
            if(known LESS 0 OR meant MATCHES "[<>]")
                continue()
            endif()
            math(EXPR checked "${checked} + 1")
            repository_path_exists("${meant}" found)
            if(NOT found)
                list(APPEND faults "${document}: ${meant} does not exist")
            endif()
        elseif(meant MATCHES "\\.(${source_suffixes})$" AND NOT meant MATCHES "[*<>]")
            math(EXPR checked "${checked} + 1")
            list(FIND repository_file_names "${meant}" known)
            if(known LESS 0)
                list(APPEND faults "${document}: no file ${meant} in the repository")
            endif()
        endif()
    endforeach()
endmacro()

# Every row of a table has as many cells as the table's heading (a bar inside backticks is no
# cell's edge).
function(check_table_rows document text_variable)
    string(REPLACE "\n" ";" lines "${${text_variable}}")
    set(line_number 0)
    set(heading_cells "")
    foreach(line IN LISTS lines)
        math(EXPR line_number "${line_number} + 1")
        if(NOT line MATCHES "^[|]")
            set(heading_cells "")
            continue()
        endif()
        string(REGEX REPLACE "`[^`]*`" "code" bare "${line}")
        string(REGEX MATCHALL "[|]" bars "${bare}")
        list(LENGTH bars cells)
        if(heading_cells STREQUAL "")
            set(heading_cells ${cells})
        elseif(NOT cells EQUAL heading_cells)
            math(EXPR row_cells "${cells} - 1")
            math(EXPR table_cells "${heading_cells} - 1")
            list(APPEND faults
                "${document}:${line_number}: a row of ${row_cells} cells in a table of ${table_cells} columns")
        endif()
    endforeach()
    set(faults "${faults}" PARENT_SCOPE)
endfunction()

foreach(document IN LISTS DOCUMENTS)
    if(NOT EXISTS "${SOURCE_DIR}/${document}")
        list(APPEND faults "${document} does not exist")
        continue()
    endif()
    file(READ "${SOURCE_DIR}/${document}" text)
    # A semicolon would split CMake's lists, and square brackets hold them together.
    string(REGEX REPLACE "[][;]" " " text "${text}")
    check_table_rows("${document}" text)
    string(REGEX MATCHALL "`[^`\n]+`" quoted "${text}")
    foreach(code IN LISTS quoted)
        string(REGEX REPLACE "^`|`$" "" code "${code}")
        if(code MATCHES "^[${path_characters}]+/[/${path_characters}]*$")
            check_name("${document}" "${code}")
        endif()
    endforeach()
    string(REGEX MATCHALL "[/${path_characters}]+\\.(${source_suffixes})([^A-Za-z0-9_]|$)" named
        "${text}")
    foreach(name IN LISTS named)
        string(REGEX REPLACE "[^A-Za-z0-9_]$" "" name "${name}")
        string(REGEX REPLACE "^[./]+" "" name "${name}")
        if(name MATCHES "^[^/]*[{}]" OR name STREQUAL "")
            continue()
        endif()
        check_name("${document}" "${name}")
    endforeach()
endforeach()

if(faults)
    list(REMOVE_DUPLICATES faults)
    string(REPLACE ";" "\n  " listed "${faults}")
    message(FATAL_ERROR "The documents name what the repository does not hold:\n  ${listed}")
endif()
message(STATUS "${checked} names of the repository's files in ${DOCUMENTS}, all there; every table row whole")
