# Fails when a source file includes a header of a layer above its own, or of another folder of
# its own layer, or when the base includes a Qt widget header. Run by ctest as layer_order:
#   cmake -DSOURCE_DIR=<repository> -DQT_WIDGETS_INCLUDE_DIR=<QtWidgets headers> -P check_layers.cmake
#
# The layers, lowest first; a folder may include its own headers and those of lower ranks.
cmake_minimum_required(VERSION 3.25)

set(KIT_FOLDER_RANKS
    "core=0"
    "core/project=1"
    "core/map_editor=2" "core/engine_editor=2" "core/linker=2"
    "core/map_document=3"
    "core/level_code=4"
    "core/project_document=5"
    "core/game_code=6"
    "core/game_build=7"
    "core/game_play=8"
    "ui=9"
    "widgets=10"
    "map_editor=11" "engine_editor=11" "linker=11"
    "app=12")
# Folders of the base, which must not see a widget.
set(KIT_BASE_RANK_LIMIT 8)

function(rank_of folder out)
    set(${out} "" PARENT_SCOPE)
    foreach(entry IN LISTS KIT_FOLDER_RANKS)
        string(REPLACE "=" ";" pair "${entry}")
        list(GET pair 0 name)
        list(GET pair 1 rank)
        if(folder STREQUAL name)
            set(${out} ${rank} PARENT_SCOPE)
            return()
        endif()
    endforeach()
endfunction()

# Every header that Qt's widget module offers, by the names code includes it with.
set(widget_headers "")
foreach(dir IN LISTS QT_WIDGETS_INCLUDE_DIR)
    if(dir MATCHES "QtWidgets$")
        file(GLOB names RELATIVE "${dir}" "${dir}/Q*")
        list(APPEND widget_headers ${names})
    endif()
endforeach()
if(NOT widget_headers)
    message(FATAL_ERROR "no QtWidgets headers found under '${QT_WIDGETS_INCLUDE_DIR}'")
endif()

set(faults "")
set(checked 0)

# Every folder of the program's sources has its place in the order.
file(GLOB_RECURSE all_sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
foreach(source IN LISTS all_sources)
    if(source MATCHES "^(build|tests|bench)/|^\\.")
        continue()
    endif()
    get_filename_component(folder "${source}" DIRECTORY)
    rank_of("${folder}" rank)
    if(rank STREQUAL "")
        list(APPEND faults "${source}: its folder '${folder}' has no place among the layers")
    endif()
endforeach()
foreach(entry IN LISTS KIT_FOLDER_RANKS)
    string(REPLACE "=" ";" pair "${entry}")
    list(GET pair 0 folder)
    file(GLOB sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${folder}/*.h"
         "${SOURCE_DIR}/${folder}/*.cpp" "${SOURCE_DIR}/${folder}/*.ui")
    rank_of("${folder}" own_rank)
    foreach(source IN LISTS sources)
        math(EXPR checked "${checked} + 1")
        file(STRINGS "${SOURCE_DIR}/${source}" lines REGEX "#include|<header>")
        foreach(line IN LISTS lines)
            set(included_folder "")
            if(line MATCHES "#include \"([^\"]+)/[^/\"]+\"")
                set(included_folder "${CMAKE_MATCH_1}")
            elseif(line MATCHES "<header>(.+)/[^/]+</header>")
                set(included_folder "${CMAKE_MATCH_1}")
            endif()
            if(included_folder)
                rank_of("${included_folder}" included_rank)
                if(included_rank STREQUAL "")
                    list(APPEND faults "${source}: includes from '${included_folder}', which is no layer")
                elseif(NOT included_folder STREQUAL folder AND NOT included_rank LESS own_rank)
                    list(APPEND faults "${source}: includes ${included_folder}/ (layer rank ${included_rank}) from rank ${own_rank}")
                endif()
            elseif(own_rank LESS_EQUAL KIT_BASE_RANK_LIMIT AND line MATCHES "#include <(QtWidgets/)?([A-Za-z_]+)(\\.h)?>")
                if(CMAKE_MATCH_1 OR "${CMAKE_MATCH_2}" IN_LIST widget_headers)
                    list(APPEND faults "${source}: the base includes the widget header ${CMAKE_MATCH_0}")
                endif()
            endif()
        endforeach()
    endforeach()
endforeach()

if(faults)
    list(JOIN faults "\n  " text)
    message(FATAL_ERROR "Includes against the order of the layers:\n  ${text}")
endif()
message(STATUS "layer order kept in ${checked} files")
