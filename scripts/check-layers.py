#!/usr/bin/env python3
"""The layer check: every folder includes only headers of its own targets and
of the targets they declare (what they link, with what those pass on), and
never a header or a library of a folder listed after its own in the
top-level CMakeLists.txt.

Reads the map that CMake writes at configure time (tessaly_write_layer_map in
cmake/Tessaly.cmake) and scans the sources under every folder. A header of the
test-support target may be included by whatever links it, and is then checked
as part of the file that includes it. Prints one line per fault, as
file:line, and exits with 1 when there is any.

    check-layers.py <map file> [--support <target>]
"""

import os
import re
import sys

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".cxx", ".inc", ".def", ".y", ".ipp")
LIBRARY_TYPES = ("STATIC_LIBRARY", "SHARED_LIBRARY", "INTERFACE_LIBRARY", "OBJECT_LIBRARY", "MODULE_LIBRARY")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')


class Target:
    def __init__(self, name, kind, source_dir, folder):
        self.name = name
        self.kind = kind
        self.source_dir = source_dir
        self.folder = folder
        self.props = {}

    def values(self, prop):
        return self.props.get(prop, [])


def link_entry(entry):
    """(name, link_only) of one entry of a link list; name None when the
    entry names no target (a directory marker or another expression)."""
    if entry.startswith("::@"):
        return None, False
    m = re.fullmatch(r"\$<LINK_ONLY:([^$<>]+)>", entry)
    if m:
        return m.group(1), True
    m = re.fullmatch(r"\$<BUILD_INTERFACE:([^$<>]+)>", entry)
    if m:
        return m.group(1), False
    if "$<" in entry:
        return None, False
    return entry, False


def read_map(path):
    folders, targets = [], {}
    folder = None
    with open(path, encoding="utf-8") as f:
        for line in f:
            fields = line.rstrip("\n").split("\t")
            if fields[0] == "folder":
                folder = os.path.normpath(fields[1])
                folders.append(folder)
            elif fields[0] == "target":
                targets[fields[1]] = Target(fields[1], fields[2], os.path.normpath(fields[3]), folder)
            elif fields[1] in targets:
                targets[fields[1]].props[fields[0]] = [v for v in fields[2:] if v]
    return folders, targets


class Checker:
    def __init__(self, folders, targets, support):
        self.folders = folders
        self.position = {f: i for i, f in enumerate(folders)}
        self.targets = targets
        self.support = support if support in targets else None
        self.support_folder = targets[self.support].folder if self.support else None
        self.root = os.path.commonpath(folders) if folders else ""
        self.faults = []
        self.includes_of = {}
        self.files_of = {}
        self.visible_of = {}
        # Each target's direct and public project dependencies.
        self.direct, self.public = {}, {}
        for t in targets.values():
            direct, public = [], []
            for prop in ("LINK_LIBRARIES", "INTERFACE_LINK_LIBRARIES"):
                for entry in t.values(prop):
                    name, link_only = link_entry(entry)
                    if name not in targets:
                        continue
                    if name not in direct:
                        direct.append(name)
                    if prop == "INTERFACE_LINK_LIBRARIES" and not link_only and name not in public:
                        public.append(name)
            self.direct[t.name], self.public[t.name] = direct, public
        # The targets built from the sources of each directory.
        self.by_dir = {}
        for t in targets.values():
            for source in t.values("SOURCES"):
                path = os.path.normpath(os.path.join(t.source_dir, source))
                self.by_dir.setdefault(os.path.dirname(path), set()).add(t.name)
        # Public include folders, longest first, with their target.
        self.public_dirs = sorted(
            ((os.path.normpath(d), t.name) for t in targets.values() for d in t.values("INTERFACE_INCLUDE_DIRECTORIES")
             if os.path.isabs(d)),
            key=lambda e: -len(e[0]))

    def rel(self, path):
        return os.path.relpath(path, self.root)

    def folder_of(self, path):
        best = None
        for f in self.folders:
            if (path == f or path.startswith(f + os.sep)) and (best is None or len(f) > len(best)):
                best = f
        return best

    def visible(self, name):
        """The targets whose headers a target sees: itself, what it links and,
        from there on, what each passes on publicly."""
        if name not in self.visible_of:
            seen = {name}
            todo = list(self.direct[name])
            while todo:
                d = todo.pop()
                if d not in seen:
                    seen.add(d)
                    todo.extend(self.public[d])
            self.visible_of[name] = seen
        return self.visible_of[name]

    def context(self, path, folder):
        """The targets a file is compiled into, or for a header the targets of
        its folder that it serves."""
        names = self.by_dir.get(os.path.dirname(path))
        if not names:
            in_folder = [t for t in self.targets.values() if t.folder == folder]
            names = {t.name for t in in_folder if t.kind in LIBRARY_TYPES} or {t.name for t in in_folder}
        return sorted(names)

    def includes(self, path):
        if path not in self.includes_of:
            found = []
            try:
                with open(path, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if m:
                            found.append((number, m.group(1) == '"', m.group(2)))
            except OSError:
                pass
            self.includes_of[path] = found
        return self.includes_of[path]

    def files_under(self, folder):
        if folder not in self.files_of:
            found = set()
            for top, _, files in os.walk(folder):
                found.update(os.path.relpath(os.path.join(top, f), folder) for f in files)
            self.files_of[folder] = found
        return self.files_of[folder]

    def resolve(self, path, quoted, name, context):
        """The file an include names, searched as the compiler does: beside
        the including file, in the include folders of its targets, then in
        every public include folder (so that an undeclared one is found)."""
        if quoted:
            candidate = os.path.normpath(os.path.join(os.path.dirname(path), name))
            if os.path.isfile(candidate):
                return candidate
        dirs = [d for t in context for d in self.targets[t].values("INCLUDE_DIRECTORIES") if os.path.isabs(d)]
        dirs += [d for d, _ in self.public_dirs]
        name = os.path.normpath(name)
        for d in dirs:
            if name in self.files_under(os.path.normpath(d)):
                return os.path.join(os.path.normpath(d), name)
        return None

    def provider(self, path):
        for d, name in self.public_dirs:
            if path.startswith(d + os.sep):
                return name
        return None

    def check_file(self, path, folder, context, allowed, chain, seen):
        for number, quoted, name in self.includes(path):
            header = self.resolve(path, quoted, name, context)
            if header is None:
                continue  # a system or generated header
            owner = self.folder_of(header)
            if owner is None:
                continue
            if owner == folder and owner != self.support_folder:
                continue
            where = chain + "%s:%d" % (self.rel(path), number)
            if owner == self.support_folder and self.support in allowed:
                if header not in seen:
                    seen.add(header)
                    self.check_file(header, folder, context, allowed, where + " -> ", seen)
                continue
            lib = self.provider(header)
            if lib is None or self.targets[lib].folder != owner:
                self.faults.append("%s: includes \"%s\", a private file of %s" % (where, name, self.rel(owner)))
            elif lib not in allowed:
                self.faults.append("%s: includes \"%s\" of %s (%s), which %s does not declare" % (
                    where, name, lib, self.rel(owner), " / ".join(context)))
            elif self.position[owner] > self.position[folder]:
                self.faults.append("%s: includes \"%s\" of %s, which is listed after %s" % (
                    where, name, self.rel(owner), self.rel(folder)))

    def check_links(self):
        for t in self.targets.values():
            if t.name == self.support:
                continue
            for d in self.direct[t.name]:
                owner = self.targets[d].folder
                if d != self.support and owner != t.folder and self.position[owner] > self.position[t.folder]:
                    self.faults.append("%s/CMakeLists.txt: %s links %s of %s, which is listed after %s" % (
                        self.rel(t.folder), t.name, d, self.rel(owner), self.rel(t.folder)))

    def check_sources(self):
        for folder in self.folders:
            if folder == self.support_folder:
                continue  # checked as part of the files that include it
            for top, dirs, files in os.walk(folder):
                dirs[:] = sorted(d for d in dirs if os.path.join(top, d) not in self.position)
                for f in sorted(files):
                    if not f.endswith(SOURCE_SUFFIXES):
                        continue
                    path = os.path.join(top, f)
                    context = self.context(path, folder)
                    allowed = set()
                    for t in context:
                        allowed |= self.visible(t)
                    self.check_file(path, folder, context, allowed, "", set())


def main(argv):
    args = argv[1:]
    support = None
    if "--support" in args:
        i = args.index("--support")
        support = args[i + 1]
        del args[i:i + 2]
    if len(args) != 1:
        sys.stderr.write(__doc__)
        return 2
    if not os.path.isfile(args[0]):
        sys.stderr.write("%s: no such map; configure the build first\n" % args[0])
        return 2
    folders, targets = read_map(args[0])
    checker = Checker(folders, targets, support)
    checker.check_links()
    checker.check_sources()
    for fault in checker.faults:
        print(fault)
    if checker.faults:
        print("%d layer fault(s)" % len(checker.faults))
        return 1
    print("layers clean: %d folders, %d targets" % (len(folders), len(targets)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
