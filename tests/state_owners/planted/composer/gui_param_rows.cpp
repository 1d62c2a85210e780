// An owner of the toggle states of the parameter rows.
