"""The module reference (docs/modules/) held to the real plug-ins, through `vorlane`:
- every module `vorlane list` shows has a purpose and a pin table on a page the index links;
- the pin tables are what `scripts/module_pages` writes now (meanings from the host's notes,
  defaults exactly as each module reports them), and every pin has a meaning;
- every patch of a page passes `vorlane validate`.
Usage: module_pages_test.py VORLANE SOURCE_ROOT
"""
import pathlib
import re
import subprocess
import sys
import tempfile

vorlane, root = sys.argv[1], pathlib.Path(sys.argv[2])
pages = root / "docs" / "modules"
problems = []


def run(*args):
    return subprocess.run([vorlane, *args], capture_output=True, text=True)


listed = run("list")
rows = [line for line in listed.stdout.splitlines()[1:] if line.startswith('"')]
modules = [re.match(r'"([^"]*)"', row).group(1) for row in rows]
if len(modules) < 24:
    problems.append(f"vorlane list shows {len(modules)} modules, expected the 18 plug-ins and 6 built-ins")
for module, row in zip(modules, rows):
    purpose = row.rstrip().split("  ")[-1].strip()
    if purpose in ("", "built-in") or purpose.endswith(".so"):
        problems.append(f"vorlane list shows no purpose for \"{module}\"")

index = (pages / "README.md").read_text(encoding="utf-8")
tabled = {}
for page in sorted(pages.glob("*.md")):
    if page.name == "README.md":
        continue
    text = page.read_text(encoding="utf-8")
    if f"({page.name})" not in index:
        problems.append(f"docs/modules/README.md does not link {page.name}")
    for module in re.findall(r"<!-- pins: (.+?) -->", text):
        tabled[module] = page.name
    for number, patch in enumerate(re.findall(r"```json\n(.*?)```", text, re.S)):
        with tempfile.TemporaryDirectory() as folder:
            path = pathlib.Path(folder) / "patch.json"
            path.write_text(patch, encoding="utf-8")
            done = run("validate", str(path))
            if done.returncode != 0:
                problems.append(f"{page.name}, patch {number + 1}: {done.stderr.strip()}")

for module in modules:
    if module not in tabled:
        problems.append(f"no page has a pin table of \"{module}\"")
        continue
    table = run("info", "--markdown", module).stdout
    for line in table.splitlines():
        cells = [cell.strip() for cell in line.split(" | ")]
        if line.startswith('| "') and cells[2] == "–":
            problems.append(f"\"{module}\" pin {cells[0].lstrip('| ')} has no meaning in the host's notes")

stale = subprocess.run([sys.executable, str(root / "scripts" / "module_pages"), vorlane, "--check"],
                       capture_output=True, text=True)
if stale.returncode != 0:
    problems.append(stale.stderr.strip())

for problem in problems:
    print(problem, file=sys.stderr)
sys.exit(1 if problems else 0)
