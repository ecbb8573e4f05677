/* The least any renamer can do for a whole job in one folder: read the
 * folder's entries, make each new name, rename on the folder's descriptor
 * without replacing anything. The whole-job benchmarks measure against it.
 *
 *   floor-rename ext FOLDER...   every *.jpg becomes *.png
 *   floor-rename number FOLDER   every file becomes %06d_name, in listing order
 *
 * Several folders are done one after another, as one thread does them.
 * Names are read in full before the first rename, so that renamed entries
 * are not met again by the listing. Exit status: 0 when every rename held. */
#define _GNU_SOURCE
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

struct Names {
    char* text; /* names one after another, each ended by NUL */
    size_t used, capacity;
    size_t count;
};

static void Append(struct Names* names, const char* name, size_t length) {
    if (names->used + length + 1 > names->capacity) {
        names->capacity = (names->capacity + length + 1) * 2;
        names->text = realloc(names->text, names->capacity);
        if (!names->text) {
            perror("realloc");
            exit(2);
        }
    }
    memcpy(names->text + names->used, name, length + 1);
    names->used += length + 1;
    names->count++;
}

static int EndsWithJpg(const char* name, size_t length) {
    return length > 4 && memcmp(name + length - 4, ".jpg", 4) == 0;
}

static int RenameFolder(const char* path, int numbering);

int main(int argc, char** argv) {
    if (argc < 3 || (strcmp(argv[1], "ext") != 0 && strcmp(argv[1], "number") != 0) ||
        (argc > 3 && strcmp(argv[1], "number") == 0)) {
        fprintf(stderr, "usage: %s ext FOLDER... | number FOLDER\n", argv[0]);
        return 2;
    }
    int status = 0;
    for (int i = 2; i < argc; ++i) {
        const int folderStatus = RenameFolder(argv[i], strcmp(argv[1], "number") == 0);
        if (folderStatus > status)
            status = folderStatus;
    }
    return status;
}

static int RenameFolder(const char* path, int numbering) {
    const int folder = open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        perror(path);
        return 2;
    }
    DIR* listing = fdopendir(dup(folder));
    if (!listing) {
        perror(path);
        return 2;
    }
    struct Names names = {0};
    for (struct dirent* e; (e = readdir(listing)) != NULL;) {
        if (e->d_type != DT_REG && e->d_type != DT_UNKNOWN)
            continue;
        const size_t length = strlen(e->d_name);
        if (numbering ? e->d_name[0] != '.' : EndsWithJpg(e->d_name, length))
            Append(&names, e->d_name, length);
    }
    closedir(listing);

    char target[4096];
    unsigned long failed = 0, number = 0;
    for (const char* name = names.text; name < names.text + names.used;) {
        const size_t length = strlen(name);
        if (numbering)
            snprintf(target, sizeof target, "%06lu_%s", ++number, name);
        else
            snprintf(target, sizeof target, "%.*s.png", (int)(length - 4), name);
        if (renameat2(folder, name, folder, target, RENAME_NOREPLACE) != 0)
            failed++;
        name += length + 1;
    }
    if (failed)
        fprintf(stderr, "%lu of %zu renames failed\n", failed, names.count);
    free(names.text);
    close(folder);
    return failed ? 1 : 0;
}
