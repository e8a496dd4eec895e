// The headless front end: keys from a script, snapshots of the screen as text.
