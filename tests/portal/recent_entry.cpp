// The desktop's recent files as GLib reads and writes them, for the portal's
// tests, whose Python bindings of GLib cannot make a bookmark file.
//   recent_entry LIST PATH            prints PATH's MIME type, then each program
//   recent_entry LIST PATH TYPE NAME  adds PATH as NAME's, of MIME type TYPE
#include <glib.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  if (argc != 3 && argc != 5) {
    std::fputs("usage: recent_entry LIST PATH [TYPE NAME]\n", stderr);
    return 2;
  }
  GBookmarkFile* bookmarks = g_bookmark_file_new();
  gchar* uri = g_filename_to_uri(argv[2], nullptr, nullptr);
  const bool loaded = g_bookmark_file_load_from_file(bookmarks, argv[1], nullptr);
  int status = 0;
  if (argc == 5) {
    g_bookmark_file_set_mime_type(bookmarks, uri, argv[3]);
    g_bookmark_file_add_application(bookmarks, uri, argv[4],
                                    (std::string(argv[4]) + " %u").c_str());
    status = g_bookmark_file_to_file(bookmarks, argv[1], nullptr) ? 0 : 1;
  } else if (loaded && g_bookmark_file_has_item(bookmarks, uri)) {
    gchar* type = g_bookmark_file_get_mime_type(bookmarks, uri, nullptr);
    std::printf("%s\n", type != nullptr ? type : "");
    g_free(type);
    gchar** names = g_bookmark_file_get_applications(bookmarks, uri, nullptr, nullptr);
    for (gchar** name = names; name != nullptr && *name != nullptr; ++name)
      std::printf("%s\n", *name);
    g_strfreev(names);
  }
  g_free(uri);
  g_bookmark_file_free(bookmarks);
  return status;
}
