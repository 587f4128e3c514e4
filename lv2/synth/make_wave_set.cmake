# Computes the instrument's wave set at build time, as the main job does: the designer's default
# settings block (examples/default/data.qzw) and the settings file beside a copy of the generator,
# whose run writes the default wave; then the designer exports the main job's square-wave design
# (examples/designer/export.json, run by the host) and the generator writes that wave too. The
# default data file and both waves go into the bundle. Then every preset's design in
# PRESET_DESIGNS (a folder of designer patches) is exported and computed the same way, one wave
# each.
#   cmake -DGENERATOR=... -DSETTINGS_TOOL=... -DVORLANE=... -DPLUGIN_DIR=... -DDEFAULT_DATA=...
#         -DDESIGN=... -DPRESET_DESIGNS=... -DWORK=... -DWAVES=... -P make_wave_set.cmake
# The work folder copies the main job's layout (out/QZDATAS beside examples/designer), so that
# the design's relative paths name it.
set(programs ${WORK}/out/QZDATAS)
set(data ${programs}/Qz-Vorlane-Datas)
file(REMOVE_RECURSE ${WORK})
foreach(folder osc-low osc-med osc-hi lfo-low lfo-med lfo-hi)
  file(MAKE_DIRECTORY ${data}/${folder})
endforeach()
file(COPY_FILE ${DEFAULT_DATA} ${data}/data.qzw)
file(COPY_FILE ${GENERATOR} ${programs}/QzTonecaster.exe)
set(sine ${data}/osc-med/osc-sine-255.qzw)
set(square ${data}/osc-med/osc-sqr-42.qzw)
execute_process(COMMAND ${SETTINGS_TOOL} ${programs}/QzTonecaster.ini ${data}/data.qzw ${sine} ${sine} ${sine}
  COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${programs}/QzTonecaster.exe WORKING_DIRECTORY ${programs} OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)

file(MAKE_DIRECTORY ${WORK}/examples/designer)
function(compute_design design)
  file(COPY_FILE ${design} ${WORK}/examples/designer/export.json)
  execute_process(COMMAND ${VORLANE} --plugin-dir ${PLUGIN_DIR} render -q ${WORK}/examples/designer/export.json
    WORKING_DIRECTORY ${WORK}/examples/designer COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${programs}/QzTonecaster.exe WORKING_DIRECTORY ${programs} OUTPUT_QUIET
    COMMAND_ERROR_IS_FATAL ANY)
endfunction()
compute_design(${DESIGN})

foreach(wave ${sine} ${square})
  if(NOT EXISTS ${wave})
    message(FATAL_ERROR "the generator wrote no ${wave}")
  endif()
endforeach()
file(REMOVE_RECURSE ${WAVES})
file(MAKE_DIRECTORY ${WAVES}/osc-med)
file(COPY_FILE ${DEFAULT_DATA} ${WAVES}/data.qzw)
file(COPY_FILE ${sine} ${WAVES}/osc-med/osc-sine-255.qzw)
file(COPY_FILE ${square} ${WAVES}/osc-med/osc-sqr-42.qzw)

# The presets' waves: each design names its own file, which goes into the bundle.
set(wave_type_folders sine tri saw sqr free)
file(GLOB designs ${PRESET_DESIGNS}/*.json)
foreach(design ${designs})
  compute_design(${design})
  file(READ ${design} design_text)
  string(JSON wave_type GET "${design_text}" modules 0 pins TYPE)
  string(JSON wave_number GET "${design_text}" modules 0 pins "Wave Nbr")
  list(GET wave_type_folders ${wave_type} type_folder)
  set(wave osc-${type_folder}-${wave_number}.qzw)
  if(NOT EXISTS ${data}/osc-med/${wave})
    message(FATAL_ERROR "the generator wrote no ${wave} for ${design}")
  endif()
  file(COPY_FILE ${data}/osc-med/${wave} ${WAVES}/osc-med/${wave})
endforeach()
