"""Builds the extension module through the project's CMake build, for the
interpreter that runs this script, and hands it to setuptools."""
import os
import re
import shutil
import subprocess
import sys
import sysconfig

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

ROOT = os.path.dirname(os.path.abspath(__file__))
# Kept between installs so that a second install only rebuilds what changed.
BUILD_BASE = os.path.join(ROOT, "build-pip")


def project_version():
    """The version in CMakeLists.txt's project() call, the one place it is written."""
    with open(os.path.join(ROOT, "CMakeLists.txt"), encoding="utf-8") as f:
        match = re.search(r"^project\(korvo VERSION ([0-9.]+)", f.read(), re.MULTILINE)
    if match is None:
        raise RuntimeError("no project(korvo VERSION ...) in CMakeLists.txt")
    return match.group(1)


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        folder = os.path.join(BUILD_BASE, sys.implementation.cache_tag or sys.implementation.name)
        subprocess.check_call([
            "cmake", "-S", ROOT, "-B", folder, "-G", "Ninja",
            "-DCMAKE_BUILD_TYPE=Release",
            "-DKORVO_TESTS=OFF", "-DKORVO_BENCH=OFF", "-DKORVO_PYTHON=ON",
            "-DKORVO_PYTHON_INTERPRETERS=pip=" + sys.executable,
        ])
        jobs = str(min(os.cpu_count() or 1, 8))
        subprocess.check_call(["cmake", "--build", folder, "--target", "korvo_python_pip", "-j", jobs])
        built = os.path.join(folder, "python", "pip", "korvo" + sysconfig.get_config_var("EXT_SUFFIX"))
        target = self.get_ext_fullpath(ext.name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copyfile(built, target)


setup(
    version=project_version(),
    # The only content is the extension module.
    packages=[],
    py_modules=[],
    ext_modules=[Extension("korvo", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
    options={
        "build": {"build_base": os.path.join(BUILD_BASE, "setuptools")},
        "egg_info": {"egg_base": BUILD_BASE},
    },
)
