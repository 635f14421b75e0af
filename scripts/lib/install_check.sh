# Installs the package with pip into a fresh PyPy virtual environment and
# imports it, as a user would. The environment sees the system's packages
# (Debian's pip, setuptools and wheel), since no package index is reachable.
# Skipped when nothing that goes into the module changed since the last
# successful check.

korvo_install_check() {
  local base="$KORVO_ROOT/build-pip"
  local stamp_file="$base/install-check.stamp"
  local stamp
  local inputs=() p
  for p in src cmake CMakeLists.txt setup.py pyproject.toml README.md; do
    [ -e "$KORVO_ROOT/$p" ] && inputs+=("$p")
  done
  stamp=$(
    cd "$KORVO_ROOT"
    {
      pypy3 --version 2>&1
      find "${inputs[@]}" -type f -print0 | sort -z | xargs -0 sha256sum
    } | sha256sum
  )
  if [ -f "$stamp_file" ] && [ "$(cat "$stamp_file")" = "$stamp" ]; then
    echo "== install check: nothing changed since the last one"
    return 0
  fi
  rm -f "$stamp_file"
  local work
  work=$(mktemp -d)
  local log="$work/log"
  echo "== install check (pip install into a fresh pypy3 venv)"
  if pypy3 -m venv --system-site-packages --without-pip "$work/env" >"$log" 2>&1 &&
    "$work/env/bin/python" -m pip install --no-index --no-build-isolation "$KORVO_ROOT" >>"$log" 2>&1 &&
    (cd "$work" && "$work/env/bin/python" - >>"$log" 2>&1 <<'PY'
import importlib.metadata, os, sys
import korvo
assert os.path.dirname(korvo.__file__).startswith(sys.prefix), korvo.__file__
assert korvo.__all__ == ["KorvoConverter", "convert_to_pdf", "convert_to_svg", "version"]
# The package's version and the module's come from the same line of CMakeLists.txt.
assert korvo.version() == "korvo-python " + importlib.metadata.version("korvo"), korvo.version()
assert korvo.KorvoConverter().validate("<doc/>") == (True, 0, None)
PY
    ); then
    mkdir -p "$base"
    echo "$stamp" >"$stamp_file"
    echo "install check: ok"
    rm -rf "$work"
    return 0
  fi
  cat "$log" >&2
  echo "install check: FAILED" >&2
  rm -rf "$work"
  return 1
}
