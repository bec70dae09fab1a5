"""A dask dataframe of poses, columns A, B, C in degrees, given the columns
Q1 .. Q4 and the mask converted, partition by partition. Run as it is, it
converts a small frame of its own and prints it."""

import dask.dataframe as dd
import pandas as pd

import rotavix


def with_quaternions(poses: pd.DataFrame) -> pd.DataFrame:
    # One thread per partition: dask converts the partitions in parallel.
    batch = rotavix.to_quaternions(poses[["A", "B", "C"]].to_numpy(), threads=1)
    quaternions = pd.DataFrame(batch.values, columns=["Q1", "Q2", "Q3", "Q4"], index=poses.index)
    return poses.assign(**quaternions, converted=batch.converted)


if __name__ == "__main__":
    # In practice: poses = dd.read_csv("poses-*.tsv", sep="\t", names=["A", "B", "C"])
    frame = pd.DataFrame({"A": [30.0, -150, 1e39], "B": [45.0, -30, 0], "C": [60.0, 90, 0]})
    poses = dd.from_pandas(frame, npartitions=2)
    print(poses.map_partitions(with_quaternions).compute().to_string())
