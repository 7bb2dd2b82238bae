# SPDX-License-Identifier: GPL-2.0-or-later
"""Vux's companion script: the package work of Vux, done by dnf.

The engine runs this file as __main__ inside its embedded interpreter, with
sys.argv = [program, "info"] or [program, "--installroot=DIR", "info"], and
creates one YumIO object, replaced by a new one on every refresh. Everything
the script has to say goes back through the engine's callback module yumIOC:
dnf's log records, sys.stdout and sys.stderr, and repository progress.

doc/companion-script.md describes what the engine expects of this file.
"""

import array
import atexit
import calendar
import datetime
import fcntl
import io
import logging
import logging.handlers
import os
import re
import sys
import time
import weakref

import yumIOC

import rpm
import dnf
import dnf.callback
import dnf.conf
import dnf.conf.read
import dnf.drpm
import dnf.const
import dnf.exceptions
import dnf.lock
import dnf.logging
import dnf.package
import dnf.repo
import dnf.repodict
import dnf.rpm
import dnf.util
import dnf.yum.misc
import hawkey
import libdnf.conf
import libdnf.error
from dnf.i18n import _

from yum import Errors


def usesSqlite():
    """dnf reads metadata into libsolv, never into SQLite."""
    return False


# ---------------------------------------------------------------------------
# Credentials in texts

# "/larder?NAME=N&PASSWORD=P&path=" carries the user's credentials in a URL;
# librepo puts the file it fetches before the query ("/larder/repodata/
# repomd.xml?name=..."). User information before a host
# ("scheme://user:password@host") is a credential too.
_LARDER_RE = re.compile(r"(/larder[^?\s]*\?)([^=&\s]*)=[^&\s]*&([^=&\s]*)=[^&\s]*(&path=)")
_USERINFO_RE = re.compile(r"(\b[A-Za-z][A-Za-z0-9+.-]*://[^/\s:@]*):[^/\s@]*@")
MASK = "*****"


def maskCredentials(text):
    """The text with larder names and passwords (and URL passwords) hidden."""
    if "/larder" in text:
        text = _LARDER_RE.sub(r"\1\2=%s&\3=%s\4" % (MASK, MASK), text)
    if "@" in text:
        text = _USERINFO_RE.sub(r"\1:%s@" % MASK, text)
    return text


# ---------------------------------------------------------------------------
# Errors

# What dnf, libdnf, hawkey and the operating system raise for expected
# failures; anything else is a fault of this script and keeps its traceback.
_EXPECTED = (dnf.exceptions.Error, OSError, RuntimeError, hawkey.Exception,
             libdnf.error.Error)


def _errorText(error):
    text = str(error)
    if not text and isinstance(error, OSError) and error.strerror:
        text = error.strerror
    return maskCredentials(text or error.__class__.__name__)


def _yumError(error, cls=Errors.YumBaseError):
    """The yum exception of class cls (LockError for dnf's lock errors) that
    stands for the dnf or system exception error."""
    if isinstance(error, dnf.exceptions.LockError) and issubclass(Errors.LockError, cls):
        return Errors.LockError(_errorText(error), getattr(error, "pid", None))
    return cls(_errorText(error))


# ---------------------------------------------------------------------------
# Logging: dnf's records to the engine, and to dnf's log files with the
# credentials masked.

logger = logging.getLogger("dnf")

# Counted up while callbacks must not be used (the engine may be gone while an
# old object is collected).
_muted = 0


def _callbackLevel(levelno):
    """(callback, level) for a record level: the log window's detail level
    0 to 10 means what yum's debug level meant."""
    if levelno >= logging.ERROR:
        return yumIOC.errorlog, 0
    if levelno >= logging.WARNING:
        return yumIOC.errorlog, 1
    if levelno >= logging.INFO:
        return yumIOC.log, 2
    if levelno >= logging.DEBUG:
        return yumIOC.log, 3
    if levelno >= dnf.logging.DDEBUG:
        return yumIOC.log, 7
    if levelno >= dnf.logging.SUBDEBUG:
        return yumIOC.log, 8
    if levelno >= dnf.logging.TRACE:
        return yumIOC.log, 9
    return yumIOC.log, 10


class _CallbackHandler(logging.Handler):
    """Hands each record to yumIOC.log or yumIOC.errorlog."""

    def __init__(self):
        super().__init__(logging.NOTSET)
        self.setFormatter(logging.Formatter("%(message)s"))

    def emit(self, record):
        if _muted:
            return
        try:
            text = maskCredentials(self.format(record))
            callback, level = _callbackLevel(record.levelno)
            callback(level, text)
        except Exception:  # a log record must never break an operation
            pass


class _MaskingFormatter(logging.Formatter):
    def format(self, record):
        return maskCredentials(super().format(record))


def _fileLevel(debuglevel):
    """dnf's logfilelevel (0 to 10) as a record level, as dnf reads it."""
    if debuglevel <= 0:
        return dnf.logging.SUPERCRITICAL
    table = {1: logging.INFO, 2: logging.INFO, 7: dnf.logging.DDEBUG,
             8: dnf.logging.SUBDEBUG, 9: dnf.logging.TRACE}
    if debuglevel in table:
        return table[debuglevel]
    if debuglevel <= 6:
        return logging.DEBUG
    return dnf.logging.ALL


class _Logging:
    """The process's routing of dnf's loggers, set up once and re-pointed
    when an object works on another log directory."""

    # logger name -> log file name in the log directory (None: no file)
    LOGGERS = (("dnf", dnf.const.LOG), ("librepo", dnf.const.LOG_LIBREPO),
               ("dnf.rpm", dnf.const.LOG_RPM), ("py.warnings", None))

    def __init__(self):
        self.callbackHandler = _CallbackHandler()
        self.fileHandlers = []
        self.logdir = None
        for name, _file in self.LOGGERS:
            log = logging.getLogger(name)
            log.setLevel(dnf.logging.ALL)
            log.addHandler(self.callbackHandler)
        # dnf.rpm has its own file; dnf's records reach "dnf" only once.
        logging.getLogger("dnf.rpm").propagate = False
        logging.captureWarnings(True)
        logging.raiseExceptions = False

    def setFiles(self, conf):
        """Log files in conf.logdir, as dnf would write them. librepo's own
        file log is left out: it writes URLs, credentials included, from C
        code where they cannot be masked."""
        logdir = conf.logdir
        if logdir == self.logdir:
            return
        self.closeFiles()
        formatter = _MaskingFormatter("%(asctime)s %(levelname)s %(message)s",
                                      "%Y-%m-%dT%H:%M:%S%z")
        formatter.converter = time.localtime
        for name, filename in self.LOGGERS:
            if filename is None:
                continue
            path = os.path.join(logdir, filename)
            try:
                os.makedirs(logdir, exist_ok=True)
                handler = logging.handlers.RotatingFileHandler(
                    path, maxBytes=conf.log_size, backupCount=conf.log_rotate,
                    encoding="utf-8")
            except OSError as error:
                # Without its log files dnf can still read: say so and go on.
                logger.warning("%s: %s", path, _errorText(error))
                continue
            handler.setFormatter(formatter)
            if name == "dnf":
                handler.setLevel(_fileLevel(conf.logfilelevel))
            logging.getLogger(name).addHandler(handler)
            self.fileHandlers.append((name, handler))
        self.logdir = logdir

    def closeFiles(self):
        for name, handler in self.fileHandlers:
            logging.getLogger(name).removeHandler(handler)
            handler.close()
        self.fileHandlers = []
        self.logdir = None


_logging = None


def _routeLogging():
    global _logging
    if _logging is None:
        _logging = _Logging()


def _setupLogging(conf):
    _routeLogging()
    _logging.setFiles(conf)


class _CallbackStream(io.TextIOBase):
    """sys.stdout or sys.stderr, written through a yumIOC callback."""

    def __init__(self, callbackName):
        super().__init__()
        self.callbackName = callbackName

    @property
    def encoding(self):
        return "utf-8"

    def writable(self):
        return True

    def isatty(self):
        return False

    def write(self, text):
        if not isinstance(text, str):
            text = str(text, "utf-8", "replace") if isinstance(text, bytes) else str(text)
        if text and not _muted:
            getattr(yumIOC, self.callbackName)(maskCredentials(text))
        return len(text)


def _routeStreams():
    if not isinstance(sys.stdout, _CallbackStream):
        sys.stdout = _CallbackStream("stdoutWrite")
    if not isinstance(sys.stderr, _CallbackStream):
        sys.stderr = _CallbackStream("stderrWrite")


# ---------------------------------------------------------------------------
# The package manager's lock
#
# dnf's locks are files holding the PID of their owner; a live PID other than
# one's own means "held". dnf takes them per operation (metadata while loading
# repositories, download, rpmdb for a transaction) and its lock objects unlink
# the file when they are left. Vux holds all three for as long as it runs, so
# that no other dnf or Vux process works on the same system meanwhile. The
# hold belongs to the process, not to a YumIO object or a thread: dnf's own
# per-operation locks in this process see their own PID and go ahead, and
# leave the file in place while the hold lasts.

class _Hold:
    pid = None      # the process that holds (a forked child does not)
    targets = ()    # lock file paths


def _holding(target):
    return _Hold.pid == os.getpid() and target in _Hold.targets


_DnfProcessLock = getattr(dnf.lock, "_vuxDnfProcessLock", dnf.lock.ProcessLock)
dnf.lock._vuxDnfProcessLock = _DnfProcessLock


class _ProcessLock(_DnfProcessLock):
    """dnf's lock, except that leaving it keeps the file while Vux holds it."""

    def __exit__(self, *excArgs):
        if self.count == 1 and _holding(self.target):
            self._unlock_thread()
            return None
        return super().__exit__(*excArgs)


dnf.lock.ProcessLock = _ProcessLock


def _lockTargets(conf):
    """(path, description) of dnf's lock files for this configuration."""
    locks = (dnf.lock.build_metadata_lock(conf.cachedir, True),
             dnf.lock.build_download_lock(conf.cachedir, True),
             dnf.lock.build_rpmdb_lock(conf.persistdir, True))
    return [(lock.target, lock.description) for lock in locks]


def _tryLock(target, pid):
    """dnf's protocol: pid when taken (or ours already), the owner's pid
    when held by another live process, -1 when the file is busy."""
    fd = os.open(target, os.O_CREAT | os.O_RDWR, 0o644)
    try:
        try:
            fcntl.flock(fd, fcntl.LOCK_EX | fcntl.LOCK_NB)
        except BlockingIOError:
            return -1
        old = os.read(fd, 20)
        if old:
            try:
                oldPid = int(old)
            except ValueError:
                raise Errors.LockError(
                    _('Malformed lock file found: %s.\n'
                      'Ensure no other dnf/yum process is running and '
                      'remove the lock file manually or run '
                      'systemd-tmpfiles --remove dnf.conf.') % target)
            if oldPid == pid:
                return pid
            if os.access("/proc/%d/stat" % oldPid, os.F_OK):
                return oldPid
        os.lseek(fd, 0, os.SEEK_SET)
        os.ftruncate(fd, 0)
        os.write(fd, str(pid).encode("utf-8"))
        return pid
    finally:
        os.close(fd)


def _unlockFile(target, pid):
    """Remove a lock file only while it is ours."""
    try:
        fd = os.open(target, os.O_RDWR)
    except FileNotFoundError:
        return
    try:
        fcntl.flock(fd, fcntl.LOCK_EX)
        content = os.read(fd, 20)
        try:
            owner = int(content)
        except ValueError:
            return
        if owner == pid and os.fstat(fd).st_ino == os.stat(target).st_ino:
            os.unlink(target)
    finally:
        os.close(fd)


def _takeHold(targets):
    pid = os.getpid()
    if _Hold.pid == pid and set(_Hold.targets) == set(t for t, _d in targets):
        return
    _releaseHold()
    taken = []
    try:
        for target, description in targets:
            os.makedirs(os.path.dirname(target), exist_ok=True)
            owner = -1
            for _attempt in range(200):
                owner = _tryLock(target, pid)
                if owner != -1:
                    break
                time.sleep(0.01)
            if owner == -1:
                raise Errors.LockError("%s lock file %s is busy" % (description, target))
            if owner != pid:
                raise Errors.LockError("%s already locked by %d" % (description, owner),
                                       owner)
            taken.append(target)
    except OSError as error:
        for target in taken:
            _unlockFile(target, pid)
        raise Errors.LockError(_errorText(error)) from error
    except Errors.LockError:
        for target in taken:
            _unlockFile(target, pid)
        raise
    _Hold.pid = pid
    _Hold.targets = tuple(taken)


def _releaseHold():
    if _Hold.pid != os.getpid():
        _Hold.pid, _Hold.targets = None, ()
        return
    targets = _Hold.targets
    _Hold.pid, _Hold.targets = None, ()
    failures = []
    for target in targets:
        try:
            _unlockFile(target, os.getpid())
        except OSError as error:
            failures.append(_errorText(error))
    if failures:
        raise Errors.LockError("\n".join(failures))


def _releaseAtExit():
    try:
        _releaseHold()
    except Errors.LockError:
        pass


atexit.register(_releaseAtExit)


# ---------------------------------------------------------------------------
# Repository progress: five acts per repository (mirror list, repomd,
# download, convert, read), see doc/companion-script.md.

class _RepoMeter(dnf.callback.DownloadProgress):
    """Turns librepo's reports for one repository's metadata into the
    engine's download acts.

    librepo reports (total, done) of the file it fetches: the mirror list
    first (when there is one), repomd.xml next, then the rest of the
    metadata with a total that grows as files join. A report with another
    total after a complete file, or after a zero report, is the next file."""

    def __init__(self, repo):
        super().__init__()
        self.repoid = repo.id
        origin = ""
        for url in list(repo.baseurl or []) + [repo.metalink or "", repo.mirrorlist or ""]:
            if url:
                origin = url
                break
        self.origin = maskCredentials(origin).rstrip("/") or "repository"
        self.files = (["metalink.xml"] if repo.metalink or repo.mirrorlist else []) \
            + ["repomd.xml", "primary.xml.gz"]
        self.phase = -1
        self.size = 0
        self.done = 0
        self.boundary = False

    def _startAct(self, size):
        name = self.files[self.phase]
        url = "%s/%s/%s" % (self.origin, self.repoid, name)
        yumIOC.collectGrabMeterStart(url, name, "%s/%s" % (self.repoid, name), size, None)
        self.size = size
        self.done = 0
        self.boundary = False

    def _endAct(self):
        if self.phase >= 0 and self.size:
            yumIOC.collectGrabMeterEnd(self.done)
        self.size = 0

    def start(self, total_files, total_size, total_drpms=0):
        pass

    def progress(self, payload, done):
        total = int(payload.download_size or 0)
        done = int(done or 0)
        if total <= 0:
            if self.size and self.done >= self.size:
                self.boundary = True
            return
        last = len(self.files) - 1
        if self.phase < 0:
            self.phase = 0
            self._startAct(total)
        elif total != self.size or self.boundary:
            if self.phase < last and (self.done >= self.size or self.boundary):
                self._endAct()
                self.phase += 1
                self._startAct(total)
            elif total != self.size:
                # The same file with another total, or the rest of the
                # metadata growing: the act starts again with the new size.
                self._startAct(total)
            else:
                self.boundary = False
        if done != self.done:
            self.done = done
            yumIOC.collectGrabMeterUpdate(done)

    def end(self, payload, status, msg):
        self._endAct()

    def finish(self):
        self._endAct()


# ---------------------------------------------------------------------------
# Stopping at the user's request: the engine answers yumIOC.interrupted()
# from any thread. librepo calls the progress callbacks of a transfer about
# once a second even while a server stays silent, and aborts the transfer
# when one answers LR_CB_ABORT; dnf's own callbacks always go on.

_LR_CB_ABORT = 1


def _interrupted():
    check = getattr(yumIOC, "interrupted", None)
    try:
        return bool(check()) if check is not None else False
    except Exception:
        return False


def _abortingProgress(dnfProgress):
    def progress(self, totalToDownload, downloaded):
        dnfProgress(self, totalToDownload, downloaded)
        return _LR_CB_ABORT if _interrupted() else 0
    progress.vuxAborting = True
    return progress


for _callbacks in (dnf.repo.RepoCallbacks, dnf.repo.PackageTargetCallbacks):
    if not getattr(_callbacks.progress, "vuxAborting", False):
        _callbacks.progress = _abortingProgress(_callbacks.progress)


def _checkInterrupt():
    if _interrupted():
        raise Errors.RepoError(_("Interrupted by the user"))


def _reportRead(repoid):
    """The convert and read acts of a repository whose data is in the sack."""
    yumIOC.collectProgress(0, 1, "MD Read")
    yumIOC.collectProgress(1, 1, "MD Read")
    yumIOC.collectProgress(-1, -1, repoid)


# ---------------------------------------------------------------------------
# Package adapters

def _fromCacheOnly(repo):
    """Makes repo read only what its cache holds (no download)."""
    try:
        repo._repo.setSyncStrategy(dnf.repo.SYNC_ONLY_CACHE)
    except (AttributeError, RuntimeError):
        pass


def _pkgKey(pkg):
    return (pkg.name, pkg.epoch, pkg.version, pkg.release, pkg.arch, pkg.reponame)


def _idsWork(sack, pkg):
    """Whether hash() of the sack's packages is their solvable id, from which
    hawkey.Package((sack, id)) makes the package again (libdnf's hawkey).
    Checked on a package, within the range of ids, before relying on it."""
    try:
        ident = hash(pkg)
        limit = 4 * len(sack.query()) + 1024
        return 0 < ident < limit and str(hawkey.Package((sack, ident))) == str(pkg)
    except (TypeError, ValueError, hawkey.Exception):
        return False


def _packages(sack):
    # hawkey's own query: dnf's wraps every package in a Python object.
    return hawkey.Query(sack).run()


def _translation(old, new):
    """old solvable id -> new solvable id (-1: gone) for the packages of the
    sack old found again in the sack new."""
    index = {(p.reponame, str(p)): hash(p) for p in _packages(new)}
    pairs = [(hash(p), index.get((p.reponame, str(p)), -1)) for p in _packages(old)]
    del index
    table = array.array("l", [-1]) * (max((i for i, _n in pairs), default=0) + 1)
    for ident, newIdent in pairs:
        table[ident] = newIdent
    return table


def _fingerprint(base, sack):
    """What decides the solvable ids of a load: the installed packages in
    the order of the database, and the enabled repositories in the order
    they were added with the metadata files they were read from. Two loads
    with the same fingerprint number their packages alike."""
    installed = tuple((hash(p), str(p)) for p in hawkey.Query(sack).filterm(
        reponame=hawkey.SYSTEM_REPO_NAME).run())
    repos = []
    for repo in base.repos.iter_enabled():
        files = []
        for kind in ("primary", "filelists"):
            try:
                path = repo._repo.getMetadataPath(kind)
                info = os.stat(path) if path else None
            except (AttributeError, OSError, RuntimeError):
                return None
            files.append((path, info.st_ino, info.st_size, info.st_mtime_ns) if info else None)
        repos.append((repo.id, tuple(files)))
    return installed, tuple(repos)


def _samples(sack, samples=64):
    """The package count of a sack and the identities (package, repository)
    at ids spread over it: what two loads numbering their packages alike
    agree on, a check of the fingerprint that makes no package objects
    beyond the samples."""
    count = hawkey.Query(sack).count()
    step = max(1, count // samples)
    found = []
    for ident in list(range(2, count + 2, step)) + [count + 1]:
        try:
            pkg = hawkey.Package((sack, ident))
            found.append((ident, str(pkg), pkg.reponame))
        except (TypeError, ValueError, hawkey.Exception):
            found.append((ident, None, None))
    return count, found


def _sameSamples(samples, sack):
    count, found = samples
    if hawkey.Query(sack).count() != count:
        return False
    for ident, text, reponame in found:
        try:
            pkg = hawkey.Package((sack, ident))
            if (str(pkg), pkg.reponame) != (text, reponame):
                return False
        except (TypeError, ValueError, hawkey.Exception):
            if text is not None:
                return False
    return True


_interned = {}


def _intern(text):
    # Architectures and repository names: a few texts shared by every adapter.
    return _interned.setdefault(text, text)


class _SackView:
    """Finds the packages of the adapters in the current sack.

    An adapter keeps its package's solvable id in the sack it was made from;
    whatever it is asked is read from the sack of the latest load, which after
    collectOtherData() is another sack than the one it was made from: each
    load after the first translates the ids of the previous one, or, when
    the previous sack was let go before the load and the new one numbers
    packages otherwise, the adapter finds its package by its identity
    (repository, name, evr, architecture). Where the ids cannot be relied on, adapters keep their package object and are
    found again by identity (name, epoch, version, release, architecture,
    repository)."""

    def __init__(self, base):
        # Weak: adapters outlive neither the engine's clear() nor the object.
        self.base = weakref.ref(base)
        self.generation = 0
        self.sack = None
        self.byId = None
        self.maps = []      # per generation: its ids -> the next one's (None: by key)
        self.index = None   # without ids: identity -> package of the current sack
        self.keys = None    # key of an adapter -> its id in the current sack
        self.released = None  # samples of a sack let go before the next load
        self.closed = False
        self.ts = None
        self.fingerprint = None

    def release(self):
        """Lets the current sack go before a load that replaces it, keeping
        what newGeneration() compares the next one with. A load made while
        the previous sack is still in memory cannot reuse that memory and
        costs about twice as much."""
        if self.byId and self.sack is not None:
            self.released = _samples(self.sack)
            self.sack = None

    def newGeneration(self):
        base = self.base()
        sack = base.sack if base is not None else None
        old, self.sack = self.sack, sack
        self.index = None
        self.keys = None
        if sack is None:
            return  # what was released is compared with the next load
        fingerprint = _fingerprint(base, sack) if self.byId is not False else None
        same, self.fingerprint = fingerprint == self.fingerprint, fingerprint
        released, self.released = self.released, None
        if released is not None and old is None:
            # A load of the same metadata (the change logs' load, as a rule)
            # numbers the packages as the previous one: nothing to translate.
            # Otherwise adapters find their package again by its identity.
            if same and fingerprint is not None and _sameSamples(released, sack):
                return
            self.maps.append(None)
            self.generation += 1
        elif old is not None and sack is not old:
            if self.byId and same and fingerprint is not None and _sameSamples(
                    _samples(old), sack):
                return
            if self.byId:
                self.maps.append(_translation(old, sack))
            self.generation += 1

    def ref(self, pkg):
        """What an adapter keeps of a package of the current sack."""
        if self.byId is None:
            self.byId = _idsWork(self.sack, pkg)
        return hash(pkg) if self.byId else pkg

    def translate(self, generation, ref, key=None):
        """ref of an older generation as a ref of the current one, or None.
        key: the package's (repository, name, evr, architecture), by which
        it is found where ids were not translated."""
        if ref is None:
            return None
        if self.byId:
            for table in self.maps[generation:]:
                if table is None:
                    return self.find(key)
                ref = table[ref] if 0 <= ref < len(table) else -1
                if ref < 0:
                    return None
            return ref
        if self.index is None:
            self.index = {_pkgKey(p): p for p in self.sack.query()}
        return self.index.get(_pkgKey(ref))

    def find(self, key):
        """The id of the package with key in the current sack, or None."""
        if key is None or self.sack is None:
            return None
        if self.keys is None:
            self.keys = {(p.reponame, p.name, p.evr, p.arch): hash(p)
                         for p in _packages(self.sack)}
        return self.keys.get(key)

    def package(self, ref):
        if self.byId:
            return hawkey.Package((self.sack, ref)) if self.sack is not None else None
        return ref

    def dnfPackage(self, ref):
        """The package as dnf's own class (with its repository and cache
        paths), or None."""
        base = self.base()
        if base is None or self.closed or ref is None:
            return None
        if self.byId:
            return dnf.package.Package((self.sack, ref), base) if self.sack is not None else None
        return ref

    def header(self, name, rpmdbid, evra):
        if self.ts is None:
            base = self.base()
            if base is None:
                return None
            # Reading headers needs no signature or digest checks.
            self.ts = rpm.TransactionSet(base.conf.installroot)
            self.ts.setVSFlags(rpm.RPMVSF_MASK_NOSIGNATURES | rpm.RPMVSF_MASK_NODIGESTS)

        def matches(hdr):
            return hdr[rpm.RPMTAG_NAME] == name and (
                hdr[rpm.RPMTAG_EPOCH] or 0, hdr[rpm.RPMTAG_VERSION], hdr[rpm.RPMTAG_RELEASE],
                hdr[rpm.RPMTAG_ARCH]) == evra

        try:
            # By its place in the database first, by name when that moved.
            for hdr in self.ts.dbMatch(rpm.RPMDBI_PACKAGES, rpmdbid):
                if matches(hdr):
                    return hdr
            for hdr in self.ts.dbMatch(rpm.RPMTAG_NAME, name):
                if matches(hdr):
                    return hdr
        except (rpm.error, TypeError) as error:
            logger.debug("rpm database lookup of %s failed: %s", name, error)
        return None

    def close(self):
        if self.ts is not None:
            self.ts.closeDB()
            self.ts = None
        self.sack = None
        self.maps = []
        self.index = None
        self.keys = None
        self.released = None
        self.closed = True


_FLAGS = {"=": "EQ", "<": "LT", "<=": "LE", ">": "GT", ">=": "GE"}
_RELDEP_RE = re.compile(r"^(\S+) (<=|>=|=|<|>) (\S+)$")
_PRCO = ("provides", "requires", "conflicts", "obsoletes")


def _splitEvr(evr):
    """(epoch, version, release) of an rpm version text, as yum split it:
    epoch "0" when absent, release None when absent."""
    colon = evr.find(":")
    epoch = evr[:colon] if colon != -1 else "0"
    rest = evr[colon + 1:]
    dash = rest.find("-")
    version = rest[:dash] if dash != -1 else rest
    release = rest[dash + 1:] if dash != -1 else None
    return (epoch or "0", version or None, release)


def _prcoTuple(reldep):
    text = str(reldep)
    match = _RELDEP_RE.match(text)
    if not match:
        return (text, None, (None, None, None))
    return (match.group(1), _FLAGS[match.group(2)], _splitEvr(match.group(3)))


# Days from 0001-01-01 to 1970-01-01: a date's midnight UTC in seconds.
_EPOCH_ORDINAL = datetime.date(1970, 1, 1).toordinal()


def _seconds(stamp):
    """A change-log date or time as int seconds (a date: its midnight UTC)."""
    if type(stamp) is datetime.date:
        return (stamp.toordinal() - _EPOCH_ORDINAL) * 86400
    if stamp is None:
        return 0
    if isinstance(stamp, (int, float)):
        return int(stamp)
    return calendar.timegm(stamp.timetuple())


def _text(value):
    if value is None:
        return None
    if isinstance(value, bytes):
        return value.decode("utf-8", "replace")
    return str(value)


class Package:
    """A repository package as the engine reads it.

    Only the name and architecture are kept; everything else is read from
    the current sack when asked (see _SackView)."""

    __slots__ = ("_view", "_gen", "_ref", "name", "arch", "_evr", "_repo")

    SIMPLE = {"summary": "summary", "description": "description", "group": "group",
              "vendor": "vendor", "relativepath": "location", "sourcerpm": "sourcerpm",
              "license": "license", "packager": "packager", "url": "url"}

    def __init__(self, view, pkg):
        self._view = view
        self._gen = view.generation
        self._ref = view.ref(pkg)
        self.name = pkg.name
        self.arch = _intern(pkg.arch)
        # With the name and architecture, what finds the package in a load
        # that numbers packages anew.
        self._evr = pkg.evr
        self._repo = _intern(pkg.reponame)

    def __repr__(self):
        return "<%s %s %s>" % (self.__class__.__name__, self.nevra(), self.repoid)

    def _current(self):
        """The ref of the package in the current sack, or None."""
        view = self._view
        if view.closed:
            return None
        if self._gen != view.generation:
            self._ref = view.translate(
                self._gen, self._ref, (self._repo, self.name, self._evr, self.arch))
            self._gen = view.generation
        return self._ref

    def _pkg(self):
        ref = self._current()
        return self._view.package(ref) if ref is not None else None

    def nevra(self):
        return "%s-%s.%s" % (self.name, self.printVer(), self.arch)

    @property
    def epoch(self):
        pkg = self._pkg()
        return pkg.epoch if pkg is not None else 0

    @property
    def version(self):
        pkg = self._pkg()
        return pkg.version if pkg is not None else None

    @property
    def release(self):
        pkg = self._pkg()
        return pkg.release if pkg is not None else None

    @property
    def repoid(self):
        pkg = self._pkg()
        return _intern(pkg.reponame) if pkg is not None else None

    def _size(self, pkg):
        return int(pkg.downloadsize or 0)

    @property
    def size(self):
        pkg = self._pkg()
        return self._size(pkg) if pkg is not None else 0

    @staticmethod
    def _printVer(pkg):
        if pkg is None:
            return ""
        if pkg.epoch:
            return "%s:%s-%s" % (pkg.epoch, pkg.version, pkg.release)
        return "%s-%s" % (pkg.version, pkg.release)

    def printVer(self):
        return self._printVer(self._pkg())

    @property
    def pkgtup(self):
        pkg = self._pkg()
        if pkg is None:
            return (self.name, self.arch, None, None, None)
        return (self.name, self.arch, str(pkg.epoch), pkg.version, pkg.release)

    def tableRow(self):
        """The fields of a table row in one call: (name, printVer, repoid,
        arch, size, summary, buildtime, group), as the single calls give
        them; None when the package is no longer there."""
        pkg = self._pkg()
        if pkg is None:
            return None
        return (self.name, self._printVer(pkg), self._repoid(pkg), self.arch, self._size(pkg),
                _text(pkg.summary), int(pkg.buildtime or 0), _text(pkg.group))

    def _repoid(self, pkg):
        return _intern(pkg.reponame)

    def returnSimple(self, key):
        if key == "repoid":
            return self.repoid
        if key == "buildtime":
            pkg = self._pkg()
            return int(pkg.buildtime or 0) if pkg is not None else 0
        if key == "buildhost":
            return self._buildhost()
        attr = self.SIMPLE[key]
        pkg = self._pkg()
        return _text(getattr(pkg, attr, None)) if pkg is not None else None

    def _buildhost(self):
        return None  # not in the repository metadata dnf reads

    def returnPrco(self, prcotype):
        pkg = self._pkg()
        if pkg is None or prcotype not in _PRCO:
            return []
        return [_prcoTuple(reldep) for reldep in getattr(pkg, prcotype)]

    @property
    def prco(self):
        return {prcotype: self.returnPrco(prcotype) for prcotype in _PRCO}

    def returnFileEntries(self, ftype="file", primary_only=False):
        if ftype != "file":
            return []  # dnf keeps paths without their kind
        pkg = self._pkg()
        if pkg is None:
            return []
        files = pkg.files  # dnf makes a new list per call: no copy needed
        return files if type(files) is list else list(files)

    @property
    def files(self):
        return {"file": self.returnFileEntries("file")}

    def returnChangelog(self):
        pkg = self._pkg()
        if pkg is None:
            return []
        # Read for every package by a Search: one pass, no call per field
        # where dnf gives what is expected (a date, texts).
        return [(_seconds(entry.get("timestamp")),
                 author if type(author) is str else _text(author) or "",
                 text if type(text) is str else _text(text) or "")
                for entry in pkg.changelogs
                for author, text in ((entry.get("author"), entry.get("text")),)]

    def changelogRecords(self):
        """dnf's own change-log records, mappings with "timestamp" (a date),
        "author" and "text": what returnChangelog() converts, handed to the
        engine as they are (a Search reads every record of every package)."""
        pkg = self._pkg()
        return pkg.changelogs if pkg is not None else []

    @property
    def changelog(self):
        return self.returnChangelog()

    def localPkg(self):
        pkg = self._view.dnfPackage(self._current())
        try:
            return pkg.localPkg() if pkg is not None else None
        except (KeyError, AttributeError, TypeError):
            return None

    def localHdr(self):
        # dnf keeps no header cache: where yum would have kept the header.
        pkg = self._view.dnfPackage(self._current())
        try:
            pkgdir = pkg.repo.cache_pkgdir()
        except (KeyError, AttributeError, TypeError):
            return None
        base = os.path.basename(pkg.location or "")
        if base.endswith(".rpm"):
            base = base[:-4]
        return os.path.join(os.path.dirname(pkgdir), "headers", base + ".hdr")


class InstalledPackage(Package):
    """An installed package: "installed" as its repository, its installed
    size, and its header from the root's rpm database as hdr."""

    __slots__ = ("_hdr",)

    def __init__(self, view, pkg):
        super().__init__(view, pkg)
        self._hdr = None

    @property
    def repoid(self):
        return "installed"

    def _repoid(self, pkg):
        return "installed"

    def _size(self, pkg):
        return int(pkg.installsize or 0)

    @property
    def hdr(self):
        if self._hdr is None:
            pkg = self._pkg()
            if pkg is not None:
                self._hdr = self._view.header(
                    self.name, pkg.rpmdbid, (pkg.epoch, pkg.version, pkg.release, self.arch))
            if self._hdr is None:
                raise AttributeError("%s is no longer in the rpm database" % self.nevra())
        return self._hdr

    def _buildhost(self):
        try:
            return _text(self.hdr[rpm.RPMTAG_BUILDHOST])
        except AttributeError:
            return None

    def localPkg(self):
        return None

    def localHdr(self):
        return None


class Group:
    """A comps group as the engine reads it."""

    def __init__(self, group, installed):
        self.groupid = group.id
        self.name = group.ui_name or group.name or group.id
        self.user_visible = bool(group.visible)
        self.installed = bool(installed)
        self.mandatory_packages = {p.name: 1 for p in group.mandatory_packages}
        self.default_packages = {p.name: 1 for p in group.default_packages}
        self.optional_packages = {p.name: 1 for p in group.optional_packages}
        self.conditional_packages = {p.name: p.requires for p in group.conditional_packages}

    def __repr__(self):
        return "<Group %s>" % self.groupid


class PackageLists:
    """collectAll()'s result."""

    def __init__(self, installed, available):
        self.installed = installed
        self.available = available


# ---------------------------------------------------------------------------
# The script object

class RepoDict(dnf.repodict.RepoDict):
    """dnf's repositories, with the names the engine uses."""

    @property
    def repos(self):
        return self

    def _get(self, repoid):
        repo = self.get(repoid)
        if repo is None:
            raise Errors.RepoError(_("Unknown repo: '%s'") % repoid)
        return repo

    def enableRepo(self, repoid):
        self._get(repoid).enable()

    def disableRepo(self, repoid):
        self._get(repoid).disable()


def _undecodableOption(parser, section):
    """The first option of the section whose value is not UTF-8 text."""
    for name in parser.options(section):
        try:
            parser.getValue(section, name).encode("utf-8")
        except (UnicodeError, TypeError, RuntimeError):
            return name
    return None


class _RepoReader(dnf.conf.read.RepoReader):
    """dnf's reader of the repository files, which also notes in problems
    what it leaves out and why: a file it cannot parse, a section it cannot
    use (bad identifier, a value that is not UTF-8 text) and a section named
    "main", which dnf ignores without a word."""

    def __init__(self, conf, opts, problems):
        super().__init__(conf, opts)
        self.problems = problems

    def _note(self, repofn, text):
        text = maskCredentials(str(text))
        self.problems.append(text if repofn in text else "%s: %s" % (repofn, text))

    def _build_repo(self, parser, id_, repofn):
        try:
            return super()._build_repo(parser, id_, repofn)
        except (TypeError, UnicodeError) as error:
            # libdnf's bindings take only UTF-8 text (dnf itself stops here
            # with a traceback): the section is skipped like any bad one.
            option = _undecodableOption(parser, id_)
            text = _("Repository '%s': the value of option %s is not UTF-8 text") % (
                id_, option or "?")
            self._note(repofn, text)
            raise dnf.exceptions.ConfigError(text) from error
        except (dnf.exceptions.RepoError, dnf.exceptions.ConfigError) as error:
            self._note(repofn, error)
            raise

    def _get_repos(self, repofn):
        try:
            yield from super()._get_repos(repofn)
        except dnf.exceptions.ConfigError as error:
            self._note(repofn, "%s; the file was skipped" % error)
            raise
        if repofn != self.conf.config_file_path:
            parser = libdnf.conf.ConfigParser()
            try:
                parser.read(repofn)
                if "main" in parser.getData():
                    self._note(repofn, _("a repository may not be named 'main'; "
                                         "the section was ignored"))
            except RuntimeError:
                pass


def _installRoot(argv):
    root = "/"
    args = list(argv[1:])
    while args:
        arg = args.pop(0)
        if arg.startswith("--installroot="):
            root = arg[len("--installroot="):]
        elif arg == "--installroot" and args:
            root = args.pop(0)
    return os.path.abspath(root) if root else "/"


def _inRoot(root, path):
    return os.path.join(root, path.lstrip("/"))


def _mainConfigFile(root):
    preferred = _inRoot(root, "/etc/yum/yum.conf")
    return preferred if os.path.exists(preferred) else _inRoot(root, "/etc/yum.conf")


_DEFAULT_REPOSDIRS = ("/etc/yum.repos.d", "/etc/yum/repos.d")

_HEADER_FILES = r"^[A-Za-z0-9\-_.:]+-[0-9a-fA-F]{16}/headers/.+\.hdr$"


class YumIO(dnf.Base):
    """dnf for Vux's engine: see doc/companion-script.md."""

    def __init__(self):
        self._view = None
        self._problems = []
        self._extraTypes = set()
        try:
            # Routed first, so that a configuration error reaches the log.
            _routeLogging()
            conf = self._readConfiguration(_installRoot(sys.argv))
            _setupLogging(conf)
            _routeStreams()
            super().__init__(conf)
            self._repos = RepoDict()
            self._view = _SackView(self)
            self._lockTargets = _lockTargets(conf)
            self._readRepos()
            self._expireMarkedRepos()
        except _EXPECTED + (ValueError,) as error:
            text = _errorText(error)
            logger.critical(_("Config error: %s"), text)
            raise SystemExit(text) from error

    @staticmethod
    def _readConfiguration(root):
        conf = dnf.conf.Conf()
        conf.installroot = root
        path = _mainConfigFile(root)
        conf.config_file_path = path
        if os.path.exists(path):
            conf.read(path, priority=dnf.conf.PRIO_MAINCONFIG)
        if conf._get_priority("reposdir") > dnf.conf.PRIO_DEFAULT:
            reposdirs = list(conf.reposdir)
        else:
            reposdirs = list(_DEFAULT_REPOSDIRS)
        # dnf's rule under an install root: the directories inside it when
        # one of them exists there, else as given (host paths).
        if root == "/" or any(os.path.isdir(_inRoot(root, d)) for d in reposdirs):
            reposdirs = [_inRoot(root, d) for d in reposdirs]
        conf.reposdir = reposdirs
        conf.substitutions.update_from_etc(root, varsdir=conf.varsdir)
        if conf.releasever is None:
            try:
                releasever = dnf.rpm.detect_releasever(root)
            except dnf.exceptions.Error as error:
                logger.debug("release version not found: %s", error)
                releasever = None
            if releasever is not None:
                conf.releasever = releasever
        for option in ("cachedir", "logdir", "persistdir"):
            conf.prepend_installroot(option)
        if not dnf.util.am_i_root():
            # As dnf does for an ordinary user: its own cache and log
            # directory, outside a root the user may not write. The rpm
            # database and dnf's records are only read.
            try:
                userdir = dnf.yum.misc.getCacheDir()
            except OSError as error:
                raise dnf.exceptions.Error(
                    _("Could not set cachedir: {}").format(_errorText(error))) from error
            conf.cachedir = userdir
            conf.logdir = userdir
        # Contention for dnf's locks must become an error, never a wait.
        conf.exit_on_lock = True
        conf.yumvar = dict(conf.substitutions)
        return conf

    @staticmethod
    def _requireRoot():
        """Changing the system (a transaction, the caches) needs root; an
        ordinary user gets dnf's own explanation."""
        if not dnf.util.am_i_root():
            raise Errors.YumBaseError(_("This command has to be run with superuser privileges "
                                        "(under the root user on most systems)."))

    def _readRepos(self):
        """dnf's read_all_repos(), keeping what it leaves out for
        configurationProblems()."""
        self._problems = []
        for repo in _RepoReader(self.conf, None, self._problems):
            try:
                self.repos.add(repo)
            except dnf.exceptions.ConfigError as error:
                logger.warning(error)
                self._problems.append("%s: %s" % (repo.repofile, error))

    def configurationProblems(self):
        """What the repository files say that dnf leaves out, one text each,
        naming the file and why."""
        return list(self._problems)

    def _expireMarkedRepos(self):
        # As dnf's command line does: repositories marked by "clean
        # expire-cache" check their metadata again.
        self._activate_persistor()
        expired = self._repo_persistor.get_expired_repos()
        for repoid in (expired if expired is not None else list(self.repos.keys())):
            repo = self.repos.get(repoid)
            if repo is not None:
                repo._repo.expire()

    def __del__(self):
        global _muted
        _muted += 1
        try:
            super().__del__()
        except Exception:
            pass
        finally:
            _muted -= 1

    # -- lock ---------------------------------------------------------------

    # The engine shows what was logged during the call, so a refusal is
    # logged as well as raised: the user learns who holds the lock.

    def lock(self):
        try:
            _takeHold(self._lockTargets)
        except Errors.LockError as error:
            logger.error("%s", error)
            raise

    def unlock(self):
        try:
            _releaseHold()
        except Errors.LockError as error:
            logger.error("%s", error)
            raise

    # -- repositories -------------------------------------------------------

    def _add_repo_to_sack(self, repo):
        # dnf's per-repository step of fill_sack(), with the progress acts.
        self._loadingRepo = repo.id
        _checkInterrupt()
        meter = _RepoMeter(repo)
        repo.set_progress_bar(meter)
        try:
            repo.load()
        finally:
            meter.finish()
            repo.set_progress_bar(None)
        _checkInterrupt()
        yumIOC.collectProgress(0, 1, "MD Read")
        super()._add_repo_to_sack(repo)
        yumIOC.collectProgress(1, 1, "MD Read")
        yumIOC.collectProgress(-1, -1, repo.id)

    def _loadSack(self):
        self._loadingRepo = None
        try:
            self.fill_sack(load_system_repo="auto", load_available_repos=True)
        except _EXPECTED as error:
            text = _errorText(error)
            repoid = self._loadingRepo
            if repoid and repoid not in text:
                text = "%s: %s" % (repoid, text)
            raise Errors.RepoError(text) from error
        finally:
            self._loadingRepo = None
        self._view.newGeneration()

    def setupRepos(self):
        self._loadSack()

    def setupTs(self):
        if self.sack is None:
            raise Errors.YumBaseError("The repositories have not been read.")

    def _reload(self, extraType):
        """Read the metadata again, now with extraType too.

        A repository object loads once; new ones, made from the same
        configuration and keeping this run's enabled flags, fetch what the
        cache lacks. When that fails, the previous configuration is loaded
        again from the cache."""
        self._extraTypes.add(extraType)
        enabled = {repoid: bool(repo.enabled) for repoid, repo in dict.items(self._repos)}
        fresh = {}
        try:
            for repo in _RepoReader(self.conf, None, []):
                if repo.id not in enabled or repo.id in fresh:
                    continue
                if enabled[repo.id]:
                    repo.enable()
                else:
                    repo.disable()
                repo.load_metadata_other = "other" in self._extraTypes
                fresh[repo.id] = repo
        except _EXPECTED as error:
            self._extraTypes.discard(extraType)
            raise _yumError(error) from error
        types = getattr(self.conf, "optional_metadata_types", None)
        if "filelists" in self._extraTypes and types is not None and "filelists" not in types:
            self.conf.optional_metadata_types = list(types) + ["filelists"]
        previous = dict(dict.items(self._repos))
        dict.clear(self._repos)
        dict.update(self._repos, fresh)
        # The previous sack goes first (fill_sack() drops the base's hold):
        # the new one then reuses its memory.
        self._view.release()
        try:
            self._loadSack()
        except Errors.RepoError as error:
            # The previous load again, from the cache it was read from.
            self._extraTypes.discard(extraType)
            if types is not None:
                self.conf.optional_metadata_types = types
            dict.clear(self._repos)
            dict.update(self._repos, previous)
            for repo in previous.values():
                _fromCacheOnly(repo)
            try:
                self._loadSack()
            except Errors.RepoError as again:
                logger.error("%s", again.value)
            raise Errors.YumBaseError(error.value) from error

    def _fileListsLoaded(self):
        # dnf before optional_metadata_types always loads file lists.
        types = getattr(self.conf, "optional_metadata_types", None)
        return types is None or "filelists" in types or "filelists" in self._extraTypes

    def collectFileLists(self):
        if self._fileListsLoaded():
            for repo in self.repos.iter_enabled():
                _reportRead(repo.id)
            return
        self._reload("filelists")

    def collectOtherData(self):
        if "other" in self._extraTypes:
            for repo in self.repos.iter_enabled():
                _reportRead(repo.id)
            return
        self._reload("other")

    # -- packages -----------------------------------------------------------

    def _query(self):
        if self.sack is None:
            raise Errors.YumBaseError("The repositories have not been read.")
        return self.sack.query()

    def collectUpdates(self):
        try:
            updates = self._query().filterm(upgrades_by_priority=True).latest().run()
            return [Package(self._view, pkg) for pkg in updates]
        except _EXPECTED as error:
            raise _yumError(error) from error

    def collectAll(self):
        # As "dnf list --all" sorts them.
        try:
            query = self._query()
            installed = list(query.installed())
            newest = {}
            pkgtups = set()
            for pkg in installed:
                pkgtups.add(pkg.pkgtup)
                key = (pkg.name, pkg.arch)
                if key not in newest or pkg.evr_gt(newest[key]):
                    newest[key] = pkg
            view = self._view
            available = []
            for pkg in query.available().filterm(latest_per_arch_by_priority=True):
                if pkg.pkgtup in pkgtups:
                    continue
                old = newest.get((pkg.name, pkg.arch))
                if old is None or pkg.evr_gt(old):
                    available.append(Package(view, pkg))
            return PackageLists([InstalledPackage(view, pkg) for pkg in installed], available)
        except _EXPECTED as error:
            raise _yumError(error) from error

    # -- groups -------------------------------------------------------------

    def setupTsGroup(self):
        try:
            comps = self.read_comps(arch_filter=True)
        except _EXPECTED as error:
            raise _yumError(error, Errors.GroupsError) from error
        if not comps.groups:
            raise Errors.GroupsError("No Groups Available")

    def collectGroupInfo(self):
        if self._comps is None:
            return []
        try:
            persistence = self.history.group
        except _EXPECTED as error:
            # Without dnf's group records no group counts as installed.
            logger.warning(_errorText(error))
            persistence = None
        result = []
        for group in self._comps.groups_iter():
            installed = persistence is not None and persistence.get(group.id) is not None
            result.append(Group(group, installed))
        return result

    # -- clean-up -----------------------------------------------------------

    def flush(self):
        if self._view is not None:
            self._view.close()
        self.close()

    def _clean(self, patterns, what):
        """Remove the cache files matching patterns: (code, [messages])."""
        try:
            self._requireRoot()
        except Errors.YumBaseError as error:
            logger.error("%s", error)
            return (1, [str(error)])
        cachedir = self.conf.cachedir
        messages = []
        failures = []
        count = 0
        locks = (dnf.lock.build_metadata_lock(cachedir, True),
                 dnf.lock.build_download_lock(cachedir, True),
                 dnf.lock.build_rpmdb_lock(self.conf.persistdir, True))
        try:
            with locks[0], locks[1], locks[2]:
                regexps = [re.compile(p) for p in patterns]
                walkErrors = []
                for top, _dirs, files in os.walk(cachedir, onerror=walkErrors.append):
                    for name in files:
                        relative = os.path.normpath(
                            os.path.join(os.path.relpath(top, cachedir), name))
                        if not any(r.match(relative) for r in regexps):
                            continue
                        path = os.path.join(top, name)
                        try:
                            os.unlink(path)
                            count += 1
                            logger.log(dnf.logging.DDEBUG, _("Removing file %s"), path)
                        except FileNotFoundError:
                            pass
                        except OSError as error:
                            failures.append("%s: %s" % (path, error.strerror or error))
                for error in walkErrors:
                    if not isinstance(error, FileNotFoundError):
                        failures.append(_errorText(error))
        except _EXPECTED as error:
            failures.append(_errorText(error))
        messages.append("%d %s %s removed" % (count, what, "file" if count == 1 else "files"))
        for line in messages:
            logger.info(line)
        for line in failures:
            logger.error(line)
        return (1 if failures else 0, messages + failures)

    def cleanHeaders(self):
        return self._clean([_HEADER_FILES], "header")

    def cleanPackages(self):
        return self._clean([dnf.repo.CACHE_FILES["packages"]], "package")

    def cleanMetadata(self):
        return self._clean([dnf.repo.CACHE_FILES["metadata"], dnf.repo.CACHE_FILES["dbcache"]],
                           "metadata")

    def cleanPickles(self):
        # dnf's counterpart of yum's pickled metadata is libsolv's cache.
        return self._clean([dnf.repo.CACHE_FILES["dbcache"]], "cache")

    def usesPresto(self):
        # dnf rebuilds packages from deltas only with deltarpm on and its
        # rebuilding tool installed; otherwise it never does.
        return bool(self.conf.deltarpm) and os.access(dnf.drpm.APPLYDELTA, os.X_OK)


# ---------------------------------------------------------------------------
# Applying a transaction: YumIOApply.py, beside this file.

import YumIOApply  # noqa: E402

YumIOApply.attach(globals())
