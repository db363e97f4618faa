# Writes the service worker of one build (cmake -P): its cache is named after
# a hash of the build's files, so every new build replaces the old cache.
#   cmake -DSITE=<folder> -DTEMPLATE=sw.js.in -DFILES="a;b;c" -P site.cmake
set(hashes "")
foreach(f IN LISTS FILES)
  file(SHA256 "${SITE}/${f}" h)
  string(APPEND hashes "${h}")
endforeach()
string(SHA256 QS_BUILD_ID "${hashes}")
string(SUBSTRING "${QS_BUILD_ID}" 0 16 QS_BUILD_ID)
set(QS_FILES "'./'")
foreach(f IN LISTS FILES)
  string(APPEND QS_FILES ", './${f}'")
endforeach()
configure_file("${TEMPLATE}" "${SITE}/sw.js" @ONLY)
file(WRITE "${SITE}/build-id.txt" "${QS_BUILD_ID}\n")
