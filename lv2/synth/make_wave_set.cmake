# Computes the instrument's wave set at build time, as the main job does: the designer's default
# settings block (examples/default/data.qzw) and the settings file beside a copy of the generator,
# whose run writes the default wave; then the data file and the wave go into the bundle.
#   cmake -DGENERATOR=... -DSETTINGS_TOOL=... -DDEFAULT_DATA=... -DWORK=... -DWAVES=... -P make_wave_set.cmake
set(programs ${WORK}/QZDATAS)
set(data ${programs}/Qz-Vorlane-Datas)
file(REMOVE_RECURSE ${WORK})
foreach(folder osc-low osc-med osc-hi lfo-low lfo-med lfo-hi)
  file(MAKE_DIRECTORY ${data}/${folder})
endforeach()
file(COPY_FILE ${DEFAULT_DATA} ${data}/data.qzw)
file(COPY_FILE ${GENERATOR} ${programs}/QzTonecaster.exe)
set(wave ${data}/osc-med/osc-sine-255.qzw)
execute_process(COMMAND ${SETTINGS_TOOL} ${programs}/QzTonecaster.ini ${data}/data.qzw ${wave} ${wave} ${wave}
  COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${programs}/QzTonecaster.exe WORKING_DIRECTORY ${programs} OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
if(NOT EXISTS ${wave})
  message(FATAL_ERROR "the generator wrote no ${wave}")
endif()
file(REMOVE_RECURSE ${WAVES})
file(MAKE_DIRECTORY ${WAVES}/osc-med)
file(COPY_FILE ${data}/data.qzw ${WAVES}/data.qzw)
file(COPY_FILE ${wave} ${WAVES}/osc-med/osc-sine-255.qzw)
