# Lays the toy recogniser out as a shipped recognition model for the self-test, which dictates end to
# end on it: <MODELS>/ModelsRegistry/parakeet-toy holds the four model files, their manifest and the
# snapshot receipt, exactly as an installation leaves them.
# Arguments: -DFIXTURES=<the speech bridge's toy models> -DMODELS=<the self-test's "models" folder>.
set(folder ${MODELS}/ModelsRegistry/parakeet-toy)
# The toy has no upstream repository or revision; these fixed values only make the manifest whole.
set(repository "pelkovox/toy-recogniser")
set(revision "0000000000000000000000000000000000000000")
file(MAKE_DIRECTORY ${folder})
set(files "")
foreach(pair "encoder.onnx=encoder.int8.onnx" "decoder.onnx=decoder.int8.onnx" "joiner.onnx=joiner.int8.onnx"
             "tokens.txt=tokens.txt")
  string(REPLACE "=" ";" pair ${pair})
  list(GET pair 0 source)
  list(GET pair 1 name)
  file(COPY_FILE ${FIXTURES}/${source} ${folder}/${name} ONLY_IF_DIFFERENT)
  file(SIZE ${folder}/${name} bytes)
  file(SHA256 ${folder}/${name} digest)
  list(APPEND files "{\"path\":\"${name}\",\"bytes\":${bytes},\"sha256\":\"${digest}\"}")
endforeach()
list(JOIN files "," files)
file(WRITE ${folder}/manifest.json
  "{\"id\":\"parakeet\",\"repository\":\"${repository}\",\"revision\":\"${revision}\","
  "\"cacheFolder\":\"ModelsRegistry\",\"modelDirectory\":\"parakeet-toy\",\"license\":\"\","
  "\"originalURL\":\"\",\"convertedURL\":\"\",\"files\":[${files}],\"downloadBase\":null,"
  "\"modification\":null,\"modifications\":{}}")
file(WRITE ${folder}/.pelkovox-snapshot.json "{\"id\":\"parakeet\",\"revision\":\"${revision}\"}")
