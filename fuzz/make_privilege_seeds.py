#!/usr/bin/env python3
"""Writes the seeds of the privilege and drive-table fuzz targets:
fuzz/privilege_checks/corpus (a query text and a plain privilege file, as
fuzz_privilege_checks.cpp takes them), fuzz/privilege_dump/corpus (a kind
byte and a privilege or work file), fuzz/counterpart_logins/corpus (a login
list and queries), fuzz/drive_table/corpus (a flag byte and a drive table
text), the volume tables of fuzz/storage_config/corpus and the definition
files of fuzz/qzprvgen/corpus (beside its sample.def: line ends of CR
only and of CR LF, a NUL byte, a dangling continuation, a group of 254
users and one of 255). The privilege files are built from the file's layout: a
128-byte header, the master record, the user records; numbers most
significant byte first, texts blank-padded.

Workload: run by hand when a format or a target's input changes; writes a
few dozen small files.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

FULL = 0xAAAAAA00   # every key A but RELS and RELR (the master record's mask)
VIEW = 0x80000000   # UA alone
EDIT = 0xA8000000   # UA, ADD, UP


def text(s, width):
    b = s.encode("latin-1") if isinstance(s, str) else s
    return b[:width].ljust(width, b" ")


def header(mode, users, default_mask=VIEW):
    h = b"QZ/V PRIVILEGE TABLE" + mode.encode() + b"\0\0\0" + struct.pack(">I", users)
    h += b" " * 32 + struct.pack(">I", default_mask) + b"V4.00   " + b"\0" * 56
    assert len(h) == 128
    return h


def group(name, users, fields=((20, "PN"),)):
    out = text(name, 4)
    for i in range(8):
        length, code = fields[i] if i < len(fields) else (0, "  ")
        out += struct.pack(">H", length) + text(code, 2)
    out += struct.pack(">H", len(users))
    for user, mask in users:
        out += (user if isinstance(user, bytes) else text(user, 6)) + struct.pack(">I", mask)
    return out


def record(kind, uid, password, groups):
    body = text(uid, 8) + text(password, 8) + kind.encode() + b"\0" + struct.pack(">H", len(groups))
    body += b"".join(groups)
    return struct.pack(">I", len(body) + 4) + body


def master(groups_users):
    return record("A", "ADMIN", "TOPSECRT",
                  [group(g, [(u, FULL) for u, _ in users]) for g, users in groups_users])


GROUPS = [("MECH", [("BOB", 0), ("CAROL", 0)]), ("ELEC", [("FRANK", 0)])]


def sample(alice_groups, extra_users=()):
    users = [record("D", "ALICE", "ALICEPW", alice_groups), record("D", "GUEST", "", [])]
    users += list(extra_users)
    return header("2", len(users)) + master(GROUPS) + b"".join(users)


ALICE_GROUPS = [group("MECH", [("BOB", FULL), ("CAROL", EDIT)]), group("ELEC", [("FRANK", VIEW)])]
SOUND = sample(ALICE_GROUPS)
# The same with a user whose ID and password fill their eight bytes.
WITH_OPERATOR = sample(ALICE_GROUPS, [record("D", "OPERATOR", "OPERPASS", ALICE_GROUPS)])


def files(*parts):
    """Files as fuzz_input.h splits them: the lengths of all but the last
    (32-bit little-endian), then the files."""
    out = b"".join(struct.pack("<I", len(p)) for p in parts[:-1])
    return out + b"".join(parts)


def write(folder, name, data):
    path = os.path.join(HERE, folder, "corpus")
    os.makedirs(path, exist_ok=True)
    with open(os.path.join(path, name), "wb") as f:
        f.write(data)


def checks():
    places = b"1|MECH|BOB\n2|MECH|CAROL\n3|ELEC|FRANK\n0|ELEC|ZED"
    others = b"4|MECH|CAROL\n1|CHEM|BOB\n0|MECH|BOB\n2|ELEC|FRANK"
    write("privilege_checks", "user_record", files(b"ALICE|ALICEPW\n" + places, SOUND))
    write("privilege_checks", "user_record_other_places", files(b"ALICE|ALICEPW\n" + others, SOUND))
    write("privilege_checks", "master_login", files(b"ADMIN|TOPSECRT\n" + places, SOUND))
    write("privilege_checks", "wrong_password", files(b"ALICE|GUESS\n" + places, SOUND))
    write("privilege_checks", "privilege_volume", files(b"ALICE|ALICEPW|P\n" + places, SOUND))
    write("privilege_checks", "no_groups", files(b"GUEST|\n" + places, SOUND))
    mode1 = header("1", 0) + master(GROUPS)
    write("privilege_checks", "no_logon", files(b"ANYONE|\n" + places, mode1))
    # Damage: a record one byte longer than its groups, and a byte after
    # the last record.
    longer = bytearray(SOUND)
    longer[128 + 3] += 1
    write("privilege_checks", "record_length_off_by_one", files(b"ALICE|ALICEPW\n" + places, bytes(longer)))
    write("privilege_checks", "byte_after_the_records", files(b"ALICE|ALICEPW\n" + places, SOUND + b"\0"))
    # Damage that must grant nothing: a user entry without UA (ADD, UP and
    # DEL A), and names padded with zero bytes instead of blanks.
    no_ua = sample([group("MECH", [("BOB", 0x2A000000)])])
    write("privilege_checks", "entry_without_ua", files(b"ALICE|ALICEPW\n2|MECH|BOB\n3|MECH|BOB\n4|MECH|BOB\n1|MECH|BOB", no_ua))
    # Each key on its own: BOB may add but not update, CAROL update but not
    # add, FRANK delete but not update, so that a check that reads one
    # key for another answers differently.
    one_key = sample([group("MECH", [("BOB", 0xA0000000), ("CAROL", 0x88000000)]),
                      group("ELEC", [("FRANK", 0x82000000)])])
    write("privilege_checks", "one_key_each", files(
        b"ALICE|ALICEPW\n2|MECH|BOB\n3|MECH|CAROL\n4|ELEC|FRANK\n3|MECH|BOB", one_key))
    zero_padded = sample([group(b"ME\0\0", [(b"BOB\0\0\0", FULL)])])
    write("privilege_checks", "names_padded_with_zero_bytes", files(b"ALICE|ALICEPW\n1|ME|BOB\n0|ME|BOB\n2|ME|BOB", zero_padded))
    # Near misses: a login, group or user that differs from a stored one
    # only in its last byte (the master's password TOPSECRT, the user IDs
    # "ADMIN   " and OPERATOR, the group MECH, the user CAROL), and the
    # stored ones beside them.
    near = b"1|MECX|BOB\n2|MECH|CAROX\n3|MECH|CAROL \n0|MECH|CAROL"
    write("privilege_checks", "near_miss_master_password", files(b"ADMIN|TOPSECRX\n" + places, WITH_OPERATOR))
    write("privilege_checks", "near_miss_master_user_id", files(b"ADMIN  X|TOPSECRT\n" + places, WITH_OPERATOR))
    write("privilege_checks", "near_miss_user_id", files(b"OPERATOX|OPERPASS\n" + near, WITH_OPERATOR))
    write("privilege_checks", "near_miss_user_password", files(b"OPERATOR|OPERPASX\n" + near, WITH_OPERATOR))
    write("privilege_checks", "eight_byte_login", files(b"OPERATOR|OPERPASS\n" + near, WITH_OPERATOR))


def dumps():
    write("privilege_dump", "privilege_file", b"\0" + SOUND)
    write("privilege_dump", "no_logon", b"\0" + header("1", 0) + master(GROUPS))
    write("privilege_dump", "truncated", b"\0" + SOUND[:-7])
    # The master record (130 bytes) claims 131, and a user record one byte
    # fewer than it holds.
    longer = bytearray(SOUND)
    longer[128 + 3] += 1
    write("privilege_dump", "record_length_off_by_one", b"\0" + bytes(longer))
    shorter = bytearray(SOUND)
    shorter[128 + 130 + 3] -= 1
    write("privilege_dump", "user_record_length_one_short", b"\0" + bytes(shorter))
    write("privilege_dump", "not_a_privilege_file", b"\0" + b"QZ/V PRIVILEGE TABLX" + SOUND[20:])
    work_group = b"MECH" + b"".join(struct.pack(">H", 20 if i == 0 else 0) + (b"PN" if i == 0 else b"  ") for i in range(8))
    work_group += struct.pack(">H", 2) + b"BOB   " + struct.pack(">I", FULL) + b"\0\1" + b"CAROL " + struct.pack(">I", VIEW) + b"\0\0"
    write("privilege_dump", "group_work_file", b"\1" + struct.pack(">I", len(work_group) + 4) + work_group)
    write("privilege_dump", "userid_work_file", b"\2" + text("ALICE", 8) + text("ALICEPW", 8) + struct.pack(">I", 30))
    # A user-ID record cut short once kept the dump walking on the spot.
    write("privilege_dump", "userid_work_file_cut_in_a_record", b"\2" + text("ALICE", 8) + b"PW")
    write("privilege_dump", "identry_work_file", b"\3" + b"ALICE,ALICEPW,(MECH,FULL)")
    label_text = b"MECH,FULL"
    write("privilege_dump", "comgroup_work_file", b"\4" + struct.pack(">I", 12 + len(label_text)) + text("ALL", 8) + label_text)
    # A text shown as four characters a byte once ran past the line buffer.
    long_text = b"\xff" * 300
    write("privilege_dump", "comgroup_work_file_long_text",
          b"\4" + struct.pack(">I", 12 + len(long_text)) + text("LONG", 8) + long_text)
    write("privilege_dump", "unknown_kind", b"\5" + b"anything")
    # An empty file of an unknown kind was once reported as read.
    write("privilege_dump", "unknown_kind_empty", b"\5")


def logins():
    asks = b"JLOGIN\tJPASS\nALICE\tALICEPW\nALICE\tWRONG\n\t\n\tPW\nA\tB\tC\nAL\tPW\r"
    write("counterpart_logins", "registered", files(b"JLOGIN\tJPASS\nALICE\tALICEPW\nNOPW\t\n", asks))
    # Lines no login registration writes: an empty or blank ID, a second
    # tab, a carriage return, fields of nine characters.
    damaged = b"\tPW\n   \tX\nA\tB\tC\nAL\tPW\r\nNINECHARS\tX\nX\tNINECHARS\nOK\tFINE"
    write("counterpart_logins", "damaged_lines", files(damaged, asks + b"\n   \tX\nOK\tFINE"))
    # Near misses of eight-byte IDs and passwords: only the last byte differs.
    write("counterpart_logins", "near_misses",
          files(b"OPERATOR\tOPERPASS\nJLOGIN\tJPASS\n",
                b"OPERATOX\tOPERPASS\nOPERATOR\tOPERPASX\nOPERATOR\tOPERPASS\nJLOGIN  X\tJPASS\nJLOGIN\tJPASS  X"))


def drives():
    write("drive_table", "every_attribute",
          b"\0C=/;D=/tmp,removable,label=DATA,serial=1A2B,free=123456789;E=/usr,cdrom,fs=CDFS;"
          b"F=/,notready;G=/tmp,unformatted,ro;h=/tmp/,remote,ramdisk,label=")
    write("drive_table", "from_the_environment", b"\1C=/ ; D=/tmp,fixed,fs=FAT,free=0 ;E=relative;F=/tmp,bogus")
    # Numbers that are no plain digits: blanks, signs, a prefix.
    write("drive_table", "numbers_with_signs_and_blanks",
          b"\0D=/tmp,serial= 1F;E=/tmp,free= -5;F=/tmp,serial=0x1F;G=/tmp,free=+7;H=/tmp,serial=123456789;"
          b"I=/tmp,free=18446744073709551616;J=/tmp,serial=ffffffff,free=18446744073709551615")
    # Texts holding a zero byte: the volume information gives them up to it.
    write("drive_table", "texts_with_zero_bytes", b"\0D=/tmp,fs=CD\0FS,label=A\0B;E=/,serial=1A\0")
    write("drive_table", "trailing_commas", b"\0D=/tmp,;E=/tmp,ro,;F=/tmp,,ro;G=/tmp,ro,,")
    # Each number at its bounds: the largest, one more, zero, negative.
    write("drive_table", "numbers_at_their_bounds",
          b"\0D=/tmp,serial=ffffffff;E=/tmp,serial=100000000;F=/tmp,serial=0;G=/tmp,serial=-1;"
          b"H=/tmp,free=18446744073709551615;I=/tmp,free=18446744073709551616;J=/tmp,free=0;K=/tmp,free=-1;"
          b"L=/tmp,serial=FFFFFFFF,free=4096")
    # Host folders of every form: trailing slashes, the root, a folder
    # that is not there, one of dots.
    write("drive_table", "host_folders", b"\0C=/tmp/;D=/;E=/tmp//;F=/no/such/folder;G=/tmp/.;H=/usr/../tmp;I=//;J=///")


def volumes():
    """Volume tables (fuzz/storage_config): twelve tab-separated fields a
    line, the ID 1 to 255 first."""
    def line(vid, kind=2, socket=0, access=2, registered=0, texts=("D", "WSRV", "D:", "", "", "", "")):
        return "\t".join([str(vid), str(kind), str(socket), str(access), str(registered), *texts]).encode() + b"\n"
    write("storage_config", "ids_at_the_limit", line(255) + line(256) + line(0) + line(-1) + line(1))
    write("storage_config", "numbers_at_their_bounds",
          line(2, kind=2147483647) + line(3, socket=2147483648) + line(4, access=-2147483648) +
          line(5, registered=-2147483649) + line(6, kind=0, socket=-1) + line(7, access=+0) + line(8) + line(8, kind=4))


# A small definition of mode 2, one statement a line, with LF line ends.
DEFINITION = (
    "GROUPDEF MECH,(4,PR,6,DR,10,SN),ALICE,BOB,CAROL\n"
    "MASTERID ADMIN,TOPSECRT\n"
    "PRIVUSE YES\n"
    "PRIVDFL UA=A,ROS=A,ROR=A\n"
    "PRIVDEF FULL,UA=A,ADD=A,UP=A,DEL=A,CH=A\n"
    "PRIVDEF VIEW,UA=A,ADD=N\n"
    "COMGROUP LEADS,MECH,ALICE,FULL,BOB,FULL\n"
    "IDENTRY ALICE,ALICEPW,(MECH,FULL)\n"
    "IDENTRY BOB,,LEADS\n"
)


def users_group(count):
    """A GROUPDEF statement of `count` users U1, U2, ..., ten to a line."""
    names = ["U%d" % i for i in range(1, count + 1)]
    lines = ["GROUPDEF BIG,(20,PN)," + ",".join(names[:10]) + ("," if count > 10 else "")]
    for i in range(10, count, 10):
        chunk = names[i:i + 10]
        lines.append("         " + ",".join(chunk) + ("," if i + 10 < count else ""))
    return "\n".join(lines) + "\n"


def definitions():
    base = DEFINITION.encode()
    write("qzprvgen", "cr_only.def", base.replace(b"\n", b"\r"))
    write("qzprvgen", "crlf.def", base.replace(b"\n", b"\r\n"))
    write("qzprvgen", "nul_byte.def", base.replace(b"BOB,CAROL", b"BOB,CA\0ROL"))
    write("qzprvgen", "dangling_continuation.def",
          base + b"IDENTRY CAROL,CAROLPW,(MECH,ALICE,VIEW,\n")
    rest = DEFINITION[DEFINITION.index("MASTERID"):].replace("(MECH,FULL)", "(BIG,FULL)")
    for count in (254, 255):
        write("qzprvgen", "users_%d.def" % count, (DEFINITION.split("MASTERID")[0] + users_group(count) + rest).encode())


if __name__ == "__main__":
    checks()
    dumps()
    logins()
    drives()
    volumes()
    definitions()
