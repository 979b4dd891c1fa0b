# Sourced by the screenshot scripts: make_sound_folder FOLDER fills FOLDER
# with what the demonstration shows well. It lists WAVE sounds and bitmaps by
# their first bytes, so the text file and the MP3 stay out of the list.
make_sound_folder() {
  local folder=$1
  mkdir -p "$folder"/{Archive,Field\ recordings,Loops,Voice\ memos}
  local name
  for name in "birdsong at dawn.wav" "drum loop 120 bpm.wav" "interview.wav" "kettle.wav" \
    "rain on the roof.wav"; do
    { printf 'RIFF\x24\x08\x00\x00WAVEfmt \x10\x00\x00\x00'; head -c 64 /dev/zero; } >"$folder/$name"
  done
  { printf 'BM\x46\x00\x00\x00'; head -c 64 /dev/zero; } >"$folder/cover.bmp"
  printf 'Notes on the recordings\n' >"$folder/notes.txt"
  printf 'ID3\x03\x00' >"$folder/podcast.mp3"
}
