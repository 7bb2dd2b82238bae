"""The companion script's construction, configuration, repositories flags,
log routing and the yum compatibility package."""

import gc
import logging
import os
import subprocess
import sys
import weakref

import pytest

import dnf.const

from script_support import HERE, PYTHON, SCRIPT, SHARE_PYTHON

pytest_plugins = ["script_fixtures"]


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


def test_yum_package_names(script):
    import yum
    from yum import Errors
    assert yum.__version__ == dnf.const.VERSION
    assert yum.Errors is Errors
    assert yum.__file__.startswith(os.path.join(os.path.dirname(script.__file__), "yum"))
    for cls in (Errors.LockError, Errors.RepoError, Errors.GroupsError):
        error = cls("some text")
        assert isinstance(error, Errors.YumBaseError)
        assert error.value == "some text" and str(error) == "some text"
    assert script.usesSqlite() is False


def test_construction_on_sandbox_root(make_root, make_yumio):
    root = make_root()
    yumio = make_yumio(root)
    conf = yumio.conf
    assert conf.installroot == root
    assert conf.config_file_path == os.path.join(root, "etc/yum.conf")
    assert list(conf.reposdir) == [os.path.join(root, "etc/yum.repos.d")]
    # The sandbox's yum.conf names /var/cache/yum: taken inside the root.
    assert conf.cachedir == os.path.join(root, "var/cache/yum")
    assert conf.logdir == os.path.join(root, "var/log")
    assert conf.persistdir.startswith(root + "/")
    assert conf.exit_on_lock
    assert conf.yumvar["releasever"] == "1"  # from the root's sandbox-release
    assert conf.yumvar["basearch"] == conf.substitutions["basearch"]
    assert "arch" in conf.yumvar


@pytest.mark.parametrize("where, main, expected", [
    # /etc/yum/yum.conf wins over /etc/yum.conf; blanks and commas both
    # separate repository directories.
    ("etc/yum/yum.conf", "[main]\nreposdir=/etc/one.d, /etc/two.d\n",
     ["etc/one.d", "etc/two.d"]),
    ("etc/yum.conf", "[main]\nreposdir=/etc/one.d /etc/two.d\n", ["etc/one.d", "etc/two.d"]),
    # Without reposdir: yum's two default directories, inside the root.
    ("etc/yum.conf", "[main]\ngpgcheck=0\n", ["etc/yum.repos.d", "etc/yum/repos.d"]),
])
def test_configuration_file_and_repository_directories(make_root, make_yumio, where, main,
                                                       expected):
    root = make_root(install=False)
    write(os.path.join(root, where), main)
    for number, directory in enumerate(expected):
        write(os.path.join(root, directory, "r%d.repo" % number),
              "[r%d]\nname=R%d\nbaseurl=file:///nowhere\n" % (number, number))
    yumio = make_yumio(root)
    assert yumio.conf.config_file_path == os.path.join(root, where)
    assert list(yumio.conf.reposdir) == [os.path.join(root, d) for d in expected]
    # The sandbox's own .repo files are in etc/yum.repos.d.
    repos = set(yumio.repos.repos)
    assert {"r%d" % n for n in range(len(expected))} <= repos
    assert ("base" in repos) == ("etc/yum.repos.d" in expected)


def test_repository_flags(make_root, make_yumio, script):
    from yum import Errors
    root = make_root(repos=["base", "updates", "corrupt-primary"], enabled=["base", "updates"])
    yumio = make_yumio(root)
    repos = yumio.repos.repos
    assert isinstance(repos, dict)
    assert {k: v.enabled for k, v in repos.items()} == {
        "base": 1, "updates": 1, "corrupt-primary": 0}
    assert all(isinstance(v.enabled, int) for v in repos.values())
    yumio.repos.disableRepo("base")
    yumio.repos.enableRepo("corrupt-primary")
    assert (repos["base"].enabled, repos["corrupt-primary"].enabled) == (0, 1)
    for call in (yumio.repos.enableRepo, yumio.repos.disableRepo):
        with pytest.raises(Errors.RepoError) as caught:
            call("no-such-repo")
        assert caught.value.value == "Unknown repo: 'no-such-repo'"


def test_broken_configuration_is_a_start_up_failure(make_root, make_yumio, recorder):
    root = make_root(install=False)
    write(os.path.join(root, "etc/yum.conf"), "[main]\ngpgcheck=0\nnot a setting\n")
    with pytest.raises(SystemExit) as caught:
        make_yumio(root)
    assert "yum.conf" in str(caught.value) and "line 3" in str(caught.value)
    assert any(call[0] == "errorlog" and call[1] == 0 for call in recorder.calls)


@pytest.mark.parametrize("level, expected", [
    (logging.CRITICAL, ("errorlog", 0)),
    (logging.ERROR, ("errorlog", 0)),
    (logging.WARNING, ("errorlog", 1)),
    (logging.INFO, ("log", 2)),
    (logging.DEBUG, ("log", 3)),
    (8, ("log", 7)),   # DDEBUG
    (6, ("log", 8)),   # SUBDEBUG
    (4, ("log", 9)),   # TRACE
    (2, ("log", 10)),  # ALL
])
def test_log_levels(make_root, make_yumio, recorder, level, expected):
    make_yumio(make_root(install=False))
    recorder.reset()
    for name in ("dnf", "dnf.rpm"):
        logging.getLogger(name).log(level, "record from %s", name)
    assert recorder.calls == [expected + ("record from dnf",),
                              expected + ("record from dnf.rpm",)]


def test_streams_and_masking(make_root, make_yumio, recorder):
    root = make_root(install=False)
    make_yumio(root)
    recorder.reset()
    print("to standard output")
    sys.stderr.write("to standard error\n")
    url = "http://h:1/larder/repodata/repomd.xml?name=ada&password=Secr3t-pw&path=/base/"
    logging.getLogger("dnf").warning("cannot get %s", url)
    print("see ftp://user:Secr3t-pw@host/x")
    written = "".join(call[1] for call in recorder.named("stdoutWrite"))
    assert written == "to standard output\nsee ftp://user:*****@host/x\n"
    assert recorder.named("stderrWrite") == [("stderrWrite", "to standard error\n")]
    warning = recorder.named("errorlog")[0][2]
    assert warning == ("cannot get http://h:1/larder/repodata/repomd.xml"
                       "?name=*****&password=*****&path=/base/")
    assert not any("Secr3t-pw" in text for text in recorder.texts())
    for handler in logging.getLogger("dnf").handlers:
        handler.flush()
    with open(os.path.join(root, "var/log/dnf.log")) as f:
        log = f.read()
    assert "name=*****&password=*****&path=/base/" in log and "Secr3t-pw" not in log


@pytest.mark.parametrize("setting, expected", [("", True), ("deltarpm=0\n", False),
                                               ("deltarpm=1\n", True)])
def test_uses_presto(make_root, make_yumio, setting, expected):
    root = make_root(install=False)
    with open(os.path.join(root, "etc/yum.conf"), "a") as f:
        f.write(setting)
    assert make_yumio(root).usesPresto() is expected


def test_new_object_after_flush(make_root, make_yumio):
    # The engine's clear(): flush(), drop, build anew; the new object works.
    root = make_root(install=False)
    first = make_yumio(root)
    first.flush()
    second = make_yumio(root)
    assert sorted(second.repos.repos) == ["base", "updates"]
    logging.getLogger("dnf").info("still routed")



def test_runs_as_main_like_the_engine(make_root):
    # The engine imports rpm, runs the file as __main__ and calls YumIO().
    code = (
        "import runpy, sys\n"
        "sys.path.insert(0, %r)\n"
        "import yumioc_recorder\n"
        "sys.modules['yumIOC'] = yumioc_recorder\n"
        "sys.path.insert(0, %r)\n"
        "import rpm\n"
        "out = sys.stdout\n"
        "sys.argv = ['vux', '--installroot=%s', 'info']\n"
        "names = runpy.run_path(%r, run_name='__main__')\n"
        "yumio = names['YumIO']()\n"
        "yumio.setupRepos()\n"
        "lists = yumio.collectAll()\n"
        "out.write('%%d %%d\\n' %% (len(lists.installed), len(lists.available)))\n"
    ) % (HERE, SHARE_PYTHON, make_root(), SCRIPT)
    proc = subprocess.run([PYTHON, "-c", code], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          universal_newlines=True)
    assert proc.returncode == 0, proc.stderr
    installed, available = map(int, proc.stdout.split())
    assert installed > 0 and available > 0


def test_cleared_object_is_freed(make_root, make_yumio, script, recorder):
    # The engine's clear(): flush(), drop the entries and the object, make a
    # new one. Nothing of the old one may stay behind, sack included, even
    # while adapters of it are still held.
    make_yumio(make_root())
    old = script.YumIO()
    old.setupRepos()
    adapters = list(old.collectAll().installed)
    old.flush()
    recorder.reset()
    gone = weakref.ref(old)
    del old
    gc.collect()
    assert gone() is None
    assert recorder.calls == []
    assert adapters[0].name and adapters[0].returnSimple("summary") is None
