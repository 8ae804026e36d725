"""Writing and reading whole files for the project's Python tools, by the rule its programs follow
(src/engine/base/whole_file.h): a write goes to a temporary file beside its target, checks every
write, syncs, closes, renames over the target and syncs the folder, so whatever fails the old file
stays whole; only a regular file (or nothing yet) is replaced, a symbolic link is written through
to the file it leads to, and a folder, device, FIFO or loop of links is refused. A read takes only
a regular file, never waits on a FIFO and stops at the size its caller names."""
import errno
import os
import stat


class FileProblem(Exception):
    """A file that cannot be read or written; its message names the file and says what is left."""


def _kind(mode):
    if stat.S_ISDIR(mode):
        return "a folder"
    if stat.S_ISCHR(mode) or stat.S_ISBLK(mode):
        return "a device"
    if stat.S_ISFIFO(mode):
        return "a FIFO (a named pipe)"
    if stat.S_ISSOCK(mode):
        return "a socket"
    return "not a regular file"


def _unreachable(error):
    if error.errno == errno.ENOENT:
        return "does not exist"
    if error.errno == errno.ELOOP:
        return "is a loop of symbolic links"
    if error.errno == errno.ENAMETOOLONG:
        return "has a name too long for the file system"
    if error.errno == errno.ENOTDIR:
        return "has a part that is not a folder"
    return f"cannot be reached: {error.strerror}"


def write_target(path):
    """The file a write of `path` replaces (its symbolic links followed); FileProblem when that is
    not a regular file or nothing yet in a folder that exists."""
    try:
        mode = os.stat(path).st_mode
    except OSError as error:
        if error.errno != errno.ENOENT:
            raise FileProblem(f"'{path}' {_unreachable(error)}") from None
        target = os.path.realpath(path)
        if not os.path.isdir(os.path.dirname(target) or "."):
            raise FileProblem(f"the folder of '{path}' does not exist") from None
        return target
    if not stat.S_ISREG(mode):
        linked = os.path.islink(path)
        raise FileProblem(f"'{path}' {'leads to' if linked else 'is'} {_kind(mode)}, "
                          "not a regular file; it is left as it is")
    return os.path.realpath(path)


def sync_folder(folder):
    """Makes the renames in `folder` outlast a power cut (where the file system can)."""
    fd = os.open(folder or ".", os.O_RDONLY | os.O_DIRECTORY)
    try:
        os.fsync(fd)
    except OSError as error:
        if error.errno != errno.EINVAL:
            raise
    finally:
        os.close(fd)


def write_whole_file(path, data):
    """Replaces the file at `path` with the bytes `data`; FileProblem when anything fails, the old
    file then as it was."""
    target = write_target(path)
    existed = os.path.exists(target)
    temporary = target + ".tmp"
    left = "the file is left as it was" if existed else "no file was made"
    try:
        if os.path.lexists(temporary):
            mode = os.lstat(temporary).st_mode
            if not (stat.S_ISREG(mode) or stat.S_ISLNK(mode)):
                raise FileProblem(f"cannot write '{path}' ('{temporary}' is {_kind(mode)} in the "
                                  f"temporary file's way); {left}")
            os.unlink(temporary)
        fd = os.open(temporary, os.O_WRONLY | os.O_CREAT | os.O_EXCL | os.O_NOFOLLOW, 0o644)
    except OSError as error:
        raise FileProblem(f"cannot write '{path}' (cannot create '{temporary}': "
                          f"{error.strerror}); {left}") from None
    try:
        try:
            view = memoryview(data)
            while view:
                view = view[os.write(fd, view):]
            os.fsync(fd)
        finally:
            os.close(fd)
        os.replace(temporary, target)
    except OSError as error:
        try:
            os.unlink(temporary)
        except OSError:
            pass
        raise FileProblem(f"cannot write '{path}' ({error.strerror}); {left}") from None
    sync_folder(os.path.dirname(target))


def sync_file(path):
    """Makes a file written by another program outlast a power cut."""
    fd = os.open(path, os.O_RDONLY)
    try:
        os.fsync(fd)
    finally:
        os.close(fd)


def require_regular_file(path):
    """FileProblem naming `path` unless it is a regular file (symbolic links followed); never
    opens it."""
    try:
        mode = os.stat(path).st_mode
    except OSError as error:
        raise FileProblem(f"'{path}' {_unreachable(error)}") from None
    if not stat.S_ISREG(mode):
        raise FileProblem(f"'{path}' is {_kind(mode)}, not a regular file")


def read_whole_file(path, limit, kind):
    """The bytes of the regular file at `path`, at most `limit` of them; FileProblem naming the
    file otherwise (`kind` names it: "a scene file")."""
    require_regular_file(path)
    fd = os.open(path, os.O_RDONLY | os.O_NONBLOCK)
    try:
        data = bytearray()
        while len(data) <= limit:
            chunk = os.read(fd, 1 << 16)
            if not chunk:
                break
            data += chunk
    finally:
        os.close(fd)
    if len(data) > limit:
        raise FileProblem(f"'{path}' holds more than the {limit // (1024 * 1024)} MB {kind} "
                          "may hold")
    return bytes(data)
