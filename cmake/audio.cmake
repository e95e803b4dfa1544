# The audio part of the data folder: the eight effects and the three music
# tracks, rendered by tools/synth from their scores in content/. Effects are
# 22050 Hz 16-bit WAV; the music is rendered to WAV and encoded as Ogg Vorbis
# at the mixer's 22050 Hz: the console then decodes half the samples a track
# at 44100 Hz would need, and the mixer converts none.
# Each file is made in the build folder and renamed into data/, so builds in
# several build folders can share data/.

find_program(ZX_OGGENC oggenc REQUIRED)
set(ZX_AUDIO_WORK ${CMAKE_BINARY_DIR}/audio)
file(MAKE_DIRECTORY ${ZX_AUDIO_WORK})

foreach(name nav laser laser1 laser2 laser3 d1 charged shield)
  set(score ${CMAKE_SOURCE_DIR}/content/sounds/${name}.song)
  add_custom_command(OUTPUT ${ZX_DATA_DIR}/${name}.wav
    COMMAND synth ${score} ${ZX_AUDIO_WORK}/${name}.wav
    COMMAND ${CMAKE_COMMAND} -E rename ${ZX_AUDIO_WORK}/${name}.wav ${ZX_DATA_DIR}/${name}.wav
    DEPENDS synth ${score}
    COMMENT "Rendering ${name}.wav"
    VERBATIM)
  list(APPEND ZX_DATA_FILES ${ZX_DATA_DIR}/${name}.wav)
endforeach()

foreach(name title main comms)
  set(score ${CMAKE_SOURCE_DIR}/content/music/${name}.song)
  add_custom_command(OUTPUT ${ZX_DATA_DIR}/${name}.ogg
    COMMAND synth ${score} ${ZX_AUDIO_WORK}/${name}.wav
    COMMAND ${ZX_OGGENC} --quiet --quality 3 --resample 22050 -o ${ZX_AUDIO_WORK}/${name}.ogg ${ZX_AUDIO_WORK}/${name}.wav
    COMMAND ${CMAKE_COMMAND} -E rename ${ZX_AUDIO_WORK}/${name}.ogg ${ZX_DATA_DIR}/${name}.ogg
    DEPENDS synth ${score}
    COMMENT "Rendering and encoding ${name}.ogg"
    VERBATIM)
  list(APPEND ZX_DATA_FILES ${ZX_DATA_DIR}/${name}.ogg)
endforeach()
