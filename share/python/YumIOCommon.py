# SPDX-License-Identifier: GPL-2.0-or-later
"""What every part of the companion script uses: the masking of credentials
in texts, the texts and yum exceptions that stand for dnf's errors, and
dnf's logger, through which the script logs (YumIOProcess routes it)."""

import logging
import re

import dnf.exceptions
import hawkey
import libdnf.error

from yum import Errors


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


logger = logging.getLogger("dnf")
