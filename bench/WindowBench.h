#pragma once

// Adds `files` files (a generated tree, 1,000 per folder) through the real
// window, in a fresh process: the longest stretch the window went without
// handling events, and the memory each row holds beyond its path text; then
// the regular-expression replace over those rows, watched the same way.
void BenchWindowAdd(const char* self, int files);
// The fresh process's side: `root` holds `files` files.
void RunWindowAdd(const QString& root, int files);
// Reads a path list of `lines` lines that name nothing (about 20 MiB for seven
// million) through the window's "경로목록 불러오기", once with lines of a
// relative name and once with blank lines, both ending in CR LF: the longest
// stretch the window went without handling events while it read.
void BenchWindowPathList(int lines);
