#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# hold_store_lock.py <store> <ready file> <release fifo>: another process
# that holds the settings store's lock, as a second copy of the program
# in the middle of a write would. Takes SQLite's exclusive lock, which
# keeps readers out too, writes the ready file, and holds the lock until a
# line comes through the fifo; then lets it go without a change.
import sqlite3
import sys

store, ready, release = sys.argv[1:4]
connection = sqlite3.connect(store, isolation_level=None, timeout=20)
connection.execute("BEGIN EXCLUSIVE")
with open(ready, "w") as out:
    out.write("locked\n")
with open(release) as fifo:
    fifo.readline()
connection.execute("ROLLBACK")
connection.close()
