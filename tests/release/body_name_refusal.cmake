# One naming that must be refused, run on its own because the refusal ends the
# script. -DSOURCE_DIR=<repo> -DNAME=<name text> -DOVERRIDE=<override>
cmake_minimum_required(VERSION 3.25)
include(${SOURCE_DIR}/cmake/BrennikBodyName.cmake)
brennik_body_file_name("${NAME}" "${OVERRIDE}" short)
