# The program's translations: one .po a language in po/, listed in po/LINGUAS, each compiled by
# msgfmt into build/locale, where the programs of the build tree find it, and installed under
# share/locale. The desktop entry and the metainfo take their translations from the same files.
#
# `cmake --build build --target blinkshot_pot` extracts the template po/blinkshot.pot from the
# sources, the desktop entry and the metainfo; `--target blinkshot_update_po` merges it into
# every .po. Both write into the source tree, so no other target runs them.
find_program(XGETTEXT_PROGRAM xgettext REQUIRED)
find_program(MSGFMT_PROGRAM msgfmt REQUIRED)
find_program(MSGMERGE_PROGRAM msgmerge REQUIRED)

set(PO_FOLDER ${CMAKE_SOURCE_DIR}/po)
file(STRINGS ${PO_FOLDER}/LINGUAS BLINKSHOT_LANGUAGES REGEX "^[^#]")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PO_FOLDER}/LINGUAS)

set(catalogues)
foreach(language ${BLINKSHOT_LANGUAGES})
  set(catalogue ${CMAKE_BINARY_DIR}/locale/${language}/LC_MESSAGES/blinkshot.mo)
  # --check refuses a translation whose placeholders differ from the English sentence's.
  add_custom_command(OUTPUT ${catalogue}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/locale/${language}/LC_MESSAGES
    COMMAND ${MSGFMT_PROGRAM} --check -o ${catalogue} ${PO_FOLDER}/${language}.po
    DEPENDS ${PO_FOLDER}/${language}.po)
  list(APPEND catalogues ${catalogue})
  install(FILES ${catalogue} DESTINATION ${CMAKE_INSTALL_LOCALEDIR}/${language}/LC_MESSAGES)
endforeach()

set(po_files)
foreach(language ${BLINKSHOT_LANGUAGES})
  list(APPEND po_files ${PO_FOLDER}/${language}.po)
endforeach()
# The templates are the ones cmake/Install.cmake filled in with the program's id.
set(desktop_entry dist/${BLINKSHOT_APP_ID}.desktop)
set(metainfo dist/${BLINKSHOT_APP_ID}.metainfo.xml)
add_custom_command(OUTPUT ${desktop_entry}
  COMMAND ${MSGFMT_PROGRAM} --desktop --template=${desktop_entry}.in -d ${PO_FOLDER} -o ${desktop_entry}
  DEPENDS ${CMAKE_BINARY_DIR}/${desktop_entry}.in ${po_files} ${PO_FOLDER}/LINGUAS)
add_custom_command(OUTPUT ${metainfo}
  COMMAND ${MSGFMT_PROGRAM} --xml -L MetaInfo --template=${metainfo}.in -d ${PO_FOLDER} -o ${metainfo}
  DEPENDS ${CMAKE_BINARY_DIR}/${metainfo}.in ${po_files} ${PO_FOLDER}/LINGUAS)
add_custom_target(blinkshot_translations ALL
  DEPENDS ${catalogues} ${desktop_entry} ${metainfo})

file(GLOB_RECURSE translated_sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}
  game/*.cpp game/*.h kit/*.cpp kit/*.h about/*.cpp about/*.h platform/*.h)
list(SORT translated_sources)
# Each pass writes the template's header afresh, so each names the package.
set(pot_options --from-code=UTF-8 --add-comments=TRANSLATORS: --sort-by-file --package-name=Blinkshot
    --package-version=${PROJECT_VERSION} "--copyright-holder=The Blinkshot developers"
    --msgid-bugs-address=${BLINKSHOT_WEBSITE} -o po/blinkshot.pot)
add_custom_target(blinkshot_pot
  COMMAND ${XGETTEXT_PROGRAM} ${pot_options} --language=C++ --keyword --keyword=Translate
          --keyword=TranslatePlural:1,2 --keyword=MarkedForTranslation ${translated_sources}
  COMMAND ${XGETTEXT_PROGRAM} ${pot_options} --join-existing --language=Desktop dist/blinkshot.desktop.in
  COMMAND ${XGETTEXT_PROGRAM} ${pot_options} --join-existing --its=/usr/share/gettext/its/metainfo.its
          dist/blinkshot.metainfo.xml.in
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
  COMMENT "Extracting the texts to translate into po/blinkshot.pot")
set(merges)
foreach(language ${BLINKSHOT_LANGUAGES})
  list(APPEND merges COMMAND ${MSGMERGE_PROGRAM} --quiet --update --backup=none ${PO_FOLDER}/${language}.po
       ${PO_FOLDER}/blinkshot.pot)
endforeach()
add_custom_target(blinkshot_update_po ${merges} COMMENT "Merging po/blinkshot.pot into every translation")
add_dependencies(blinkshot_update_po blinkshot_pot)
