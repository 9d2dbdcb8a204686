// Tests of the tween module.
