#!/usr/bin/env python3
"""The naming check: clang-tidy with the project's .clang-tidy over every translation unit of a
compile database whose source lies in the given folders, headers of those folders included.

A unit that passed is remembered on this machine (like ccache, in ~/.cache/vorlane/naming) under a
key made of clang-tidy's version, every .clang-tidy of the tree, the unit's compile command and
the text of the unit and of every project header it includes, directly or not. A later run checks
only the units whose key is new, so a second run after a small change takes seconds.

usage: naming_check.py ROOT BUILD FOLDERS-REGEX [-j N]
Exit status 1 and the warnings on standard error when a name breaks the convention.
"""
import argparse
import concurrent.futures
import hashlib
import json
import os
import re
import subprocess
import sys

INCLUDE = re.compile(rb'^\s*#\s*include\s*"([^"]+)"', re.M)


def project_closure(path, root, seen):
    """Every project file `path` includes, directly or not (quoted includes found under the
    including file's folder or the root); None when one cannot be found, so the unit is never
    taken from the cache."""
    if path in seen:
        return True
    seen.add(path)
    try:
        text = open(path, 'rb').read()
    except OSError:
        return False
    for name in INCLUDE.findall(text):
        name = name.decode()
        for base in (os.path.dirname(path), root):
            candidate = os.path.normpath(os.path.join(base, name))
            if os.path.isfile(candidate):
                if not project_closure(candidate, root, seen):
                    return False
                break
        else:
            return False
    return True


def unit_key(entry, root, common):
    files = set()
    if not project_closure(os.path.normpath(os.path.join(entry['directory'], entry['file'])), root, files):
        return None
    digest = hashlib.sha256(common)
    # Paths relative to the root, so that two clones of one tree share what passed.
    command = entry.get('command', ' '.join(entry.get('arguments', [])))
    digest.update(command.replace(root, '<root>').encode())
    for path in sorted(files):
        digest.update(os.path.relpath(path, root).encode() + b'\0' + open(path, 'rb').read())
    return digest.hexdigest()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('root')
    parser.add_argument('build')
    parser.add_argument('folders')
    parser.add_argument('-j', type=int, default=os.cpu_count() or 2)
    args = parser.parse_args()
    root = os.path.realpath(args.root)
    cache = os.path.join(os.environ.get('XDG_CACHE_HOME', os.path.expanduser('~/.cache')), 'vorlane', 'naming')
    os.makedirs(cache, exist_ok=True)

    version = subprocess.run(['clang-tidy', '--version'], capture_output=True, check=True).stdout
    configs = subprocess.run(['git', '-C', root, 'ls-files', '*.clang-tidy', '.clang-tidy'], capture_output=True,
                             check=True, text=True).stdout.split()
    common = version + b''.join(c.encode() + open(os.path.join(root, c), 'rb').read() for c in sorted(configs))

    pattern = re.compile('^' + re.escape(root) + '/(' + args.folders + ')/')
    units, seen = [], set()
    for entry in json.load(open(os.path.join(args.build, 'compile_commands.json'))):
        source = os.path.normpath(os.path.join(entry['directory'], entry['file']))
        if pattern.match(source) and source not in seen:
            seen.add(source)
            units.append((source, unit_key(entry, root, common)))
    todo = [(source, key) for source, key in units if key is None or not os.path.exists(os.path.join(cache, key))]
    print(f'naming: {len(units)} units, {len(units) - len(todo)} unchanged since they passed', flush=True)

    header_filter = '^' + re.escape(root) + '/(' + args.folders + ')/'

    def check(item):
        source, key = item
        run = subprocess.run(['clang-tidy', '-p', args.build, '-quiet', '--extra-arg=-Wno-everything',
                              '--header-filter=' + header_filter, source], capture_output=True, text=True)
        findings = sorted({line for line in run.stdout.splitlines() if re.match(r'^/.*: (warning|error): ', line)})
        if run.returncode == 0 and not findings and key is not None:
            open(os.path.join(cache, key), 'w').close()
        return source, run.returncode, findings, run.stdout + run.stderr

    failed = set()
    with concurrent.futures.ThreadPoolExecutor(args.j) as pool:
        for source, status, findings, output in pool.map(check, todo):
            if status != 0 or findings:
                failed.update(findings or [f'{source}: clang-tidy failed:\n{output}'])
    if failed:
        sys.stderr.write('\n'.join(sorted(failed)) + '\n')
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
